// The app file of Statistics 1Var: chunk 0 the documented 536-byte block (pointer slots as
// zeros), chunks 1-10 the expression texts, chunks 11-20 the column values.
#pragma once

#include <cstdint>

#include "platform/hal_chunked_file.h"

struct TAppInstance;

bool Stat1VarLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app);
int Stat1VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk);
void Stat1VarRelease(TAppInstance* app);
// The 622-byte default image.
const std::uint8_t* Stat1VarDefaults();
