#pragma once

class QApplication;

namespace quorv::app {

// The program's light grey look: Fusion with a light grey palette and a blue accent, Tahoma
// 11 px where installed, else a sans face with the same reach (DejaVu Sans). It scales with the
// screen, since every size is in logical pixels.
void applyLightGreyLook(QApplication &application);

} // namespace quorv::app
