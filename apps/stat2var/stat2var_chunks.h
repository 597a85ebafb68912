// The app file of Statistics 2Var: chunk 0 the documented 624-byte block (pointer slots as
// zeros), chunks 1-15 the slot texts, chunks 16-25 the column values.
#pragma once

#include <cstdint>

#include "platform/hal_chunked_file.h"

struct TAppInstance;

bool Stat2VarLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app);
int Stat2VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk);
void Stat2VarRelease(TAppInstance* app);
// The 736-byte default image.
const std::uint8_t* Stat2VarDefaults();
