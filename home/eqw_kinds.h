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

// The linear-text pieces of the kinds: the text before child k (k = the child count: after
// the last child); the walker in eqw_linear.cpp joins them.
void EqwLinearLeaf(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearInfix(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearNeg(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearPostfix(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearCall(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearRoot(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearAbs(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearList(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearParenthesis(const TEqBox* box, size_t k, std::u16string& out);
void EqwLinearMatrix(const TEqBox* box, size_t k, std::u16string& out);

// Parentheses over a rectangle: "(" on its left edge, ")" on its right.
void EqwDrawParens(Cbitmap* target, int x, int y, int w, int h, int colour);
