// The Triangle Solver's two 64 x 64 pictures: a general triangle and a right triangle (the
// right angle at δ's vertex), the sides A, B, C labelled outside and the angles α, β, δ
// inside.
#pragma once

class Cbitmap;

// Drawn once and kept for the program's life.
Cbitmap* TriPicture(bool right);
