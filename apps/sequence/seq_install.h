// The Sequence app: registers its app record (replacing the stand-in), views and variables.
#pragma once

void SequenceInstall();
