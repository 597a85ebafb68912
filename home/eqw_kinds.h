// The per-kind layout and draw operations of the textbook boxes, shared by the kind table.
#pragma once

#include "home/eqw_box.h"

#define QV_EQW_KIND_OPS(Name)          \
    void EqwLayout##Name(TEqBox* box); \
    void EqwDraw##Name(const TEqBox* box, Cbitmap* target, int x, int y, int colour);

QV_EQW_KIND_OPS(Number)
QV_EQW_KIND_OPS(PlusMul)
QV_EQW_KIND_OPS(Div)
QV_EQW_KIND_OPS(Neg)
QV_EQW_KIND_OPS(Power)
QV_EQW_KIND_OPS(Fact)
QV_EQW_KIND_OPS(Function)
QV_EQW_KIND_OPS(List)
QV_EQW_KIND_OPS(SQRoot)
QV_EQW_KIND_OPS(Parenthesis)
QV_EQW_KIND_OPS(Matrix)
QV_EQW_KIND_OPS(Integral)
QV_EQW_KIND_OPS(Sigma)
QV_EQW_KIND_OPS(Derivative)
QV_EQW_KIND_OPS(Abs)
QV_EQW_KIND_OPS(String)
QV_EQW_KIND_OPS(Where)
QV_EQW_KIND_OPS(TenPow)

#undef QV_EQW_KIND_OPS

// Parentheses over a rectangle: "(" on its left edge, ")" on its right.
void EqwDrawParens(Cbitmap* target, int x, int y, int w, int h, int colour);
