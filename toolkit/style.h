#pragma once
// Plain values that describe how a control looks: colours, fonts, pictures, alignment.
#include <cstdint>
#include <string>

namespace tk {

// A colour is either an RGB value or one of the platform's system colours, resolved when drawn.
enum class SystemColour : std::uint8_t {
  None,
  ButtonFace,
  ButtonText,
  WindowText,
  WindowBackground,
  Shadow3D,
  Highlight3D
};

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  SystemColour system = SystemColour::None;

  static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, SystemColour::None}; }
  static constexpr Colour sys(SystemColour s) { return {0, 0, 0, s}; }
  bool isSystem() const { return system != SystemColour::None; }
  friend bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour White = Colour::rgb(255, 255, 255);
inline constexpr Colour Black = Colour::rgb(0, 0, 0);
inline constexpr Colour Green = Colour::rgb(0, 255, 0);
inline constexpr Colour Blue = Colour::rgb(0, 0, 255);
inline constexpr Colour ButtonFace = Colour::sys(SystemColour::ButtonFace);
inline constexpr Colour ButtonText = Colour::sys(SystemColour::ButtonText);
inline constexpr Colour WindowText = Colour::sys(SystemColour::WindowText);
inline constexpr Colour WindowBackground = Colour::sys(SystemColour::WindowBackground);
inline constexpr Colour Shadow3D = Colour::sys(SystemColour::Shadow3D);
inline constexpr Colour Highlight3D = Colour::sys(SystemColour::Highlight3D);
}  // namespace colours

// A font by the name the form was designed with; the front end picks a sans-serif of the
// same size and weight with Cyrillic coverage where that face is missing.
struct Font {
  std::string name = "MS Sans Serif";
  float size = 8.25f;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A picture names a built-in resource ("target-3.svg"); an empty source is no picture.
struct Picture {
  std::string source;
  bool empty() const { return source.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

enum class Alignment : std::uint8_t { Left, Right, Center };
enum class BackStyle : std::uint8_t { Transparent, Opaque };
enum class BorderStyle : std::uint8_t { None, FixedSingle };

enum class MousePointer : std::uint8_t { Default, Hourglass, Custom };
enum class WindowState : std::uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };
enum class WindowBorder : std::uint8_t { Sizable, FixedDialog };

enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

}  // namespace tk
