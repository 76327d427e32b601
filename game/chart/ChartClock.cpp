/*
 * Keeps two program-wide function pointers and calls them afresh on each query, so no time is
 * cached; setting a source to null brings back the answer 0.
 */
#include "game/chart/ChartClock.h"

namespace Map {

namespace {
ChartClock::TimeSource timeSource = nullptr;
ChartClock::TimeSource lengthSource = nullptr;
}  // namespace

void ChartClock::SetTimeWithOffsetSource(TimeSource source) { timeSource = source; }
void ChartClock::SetAudioLengthSource(TimeSource source) { lengthSource = source; }
float ChartClock::TimeWithOffset() { return timeSource ? timeSource() : 0.0f; }
float ChartClock::AudioLength() { return lengthSource ? lengthSource() : 0.0f; }

}  // namespace Map
