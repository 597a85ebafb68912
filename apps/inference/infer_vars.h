// The Inference app's variables (Method, Type, AltHyp, the sample values, Pooled and the read-only
// results) and its command DoInference, in the command table's shapes, with the instance a
// record acts on.
#pragma once

#include <cstdint>

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;
struct TAppVarGroup;

inline constexpr int k_inferAppIndex = 4;

// The instance's data block when it is the Inference app's (null otherwise); `write` marks
// the app changed.
std::uint8_t* InferBlock(TAppInstance* app, bool write);

// The variable groups (Symbolic, Numeric, Results) and the command group (DoInference).
const TAppVarGroup* InferSymbolicGroup();
const TAppVarGroup* InferNumericGroup();
const TAppVarGroup* InferResultsGroup();
const TAppVarGroup* InferCommandGroup();

TQVObj* InferDoInference(const TCmdRecord* record, TQVObj** args, int count);
