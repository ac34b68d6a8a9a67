// Haptics preparation and the short pulse.
#include "services/Vibration.h"

void Vibration::Init() { prepared_ = true; }

void Vibration::VibratePeek() { device_(kPeekMilliseconds); }
