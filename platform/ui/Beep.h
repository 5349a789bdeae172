#pragma once
// The system beep for a refused operation. Tests count beeps instead of hearing them.

void Beep();

namespace BeepTesting {
int beepCount();
void resetBeepCount();
// While silent the beep is only counted (the default under tests is up to them).
void setSilent(bool silent);
}
