// The keyboard keys the games read (back/escape, arrows for desktop tilt, confirm keys,
// letters for debug shortcuts and the shift keys of the desktop's two-finger mouse). The SDL
// pump maps platform keys onto these; recordings and scripts name them with KeyCodeName
// ("Escape", "LeftArrow", "A", "Alpha0", "LeftShift"), so new keys go at the end.
#pragma once

#include <optional>
#include <string_view>

namespace tf {

enum class KeyCode {
  None,
  // Escape also stands for the platform back button (Android's back, SDL's AC_BACK).
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  LeftShift,
  RightShift,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

std::string_view KeyCodeName(KeyCode key);
// Exact, case-sensitive reverse of KeyCodeName; nullopt for anything else (also "None").
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace tf
