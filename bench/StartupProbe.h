#pragma once

class QWidget;

namespace vozaroz::bench {

// Quits the application once `window` has been painted for the first time: the moment it is on
// the screen.
void QuitWhenShown(QWidget *window);

// Prints "peak-rss-kb <n>" (VmHWM of /proc/self/status) on standard output.
void PrintPeakMemory();

} // namespace vozaroz::bench
