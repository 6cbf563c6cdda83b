#pragma once

// Qt's raster painting hands every long line and gradient to the global thread pool in slices of
// 64 lines and waits for them: with one thread per core, each slice wakes a thread of its own,
// which on a machine of few cores costs more than it saves on the small surfaces of this
// program's windows. One helper thread takes the slices one after the other instead.
void LimitaAiutoPittura();
