// Registers the Inference app (app slot 4) in place of its stand-in.
#pragma once

void InferenceInstall();
