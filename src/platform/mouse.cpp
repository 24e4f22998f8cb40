// The mouse: motion and buttons gathered from the window events until the engine takes them, and the grab.
#include "platform/mouse.h"

#include "engine/render/frame.h"
#include "platform/sdl_state.h"

namespace {

int32_t drv_mouse_dx = 0;
int32_t drv_mouse_dy = 0;
int16_t drv_mouse_buttons = 0;
int16_t drv_mouse_pressed = 0;  // buttons pressed since the last take, released or not
bool grab_wanted = false;       // asked for by a mode change or the player, whether it could be taken or not
bool window_focused = true;     // the window system's last word on the input focus; a new mode starts with it
Uint32 last_grab_try_ms = 0;

// A mode change or the player asking tries for a moment; the pump's retries and a focus gain try once, so
// that a grab held elsewhere costs the frames nothing.
constexpr int grab_tries_when_asked = 5;
constexpr Uint32 grab_retry_interval_ms = 250;

constexpr int16_t wheel_bits = mouse_bit::wheel_up | mouse_bit::wheel_down;
constexpr int first_unused_button = 16;
constexpr int ball_units_per_pixel = 100;

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game counts right before middle.
int game_button(int sdl_button) {
  if (sdl_button == SDL_BUTTON_MIDDLE) return SDL_BUTTON_RIGHT;
  if (sdl_button == SDL_BUTTON_RIGHT) return SDL_BUTTON_MIDDLE;
  return sdl_button;
}

// While another window holds the grab the cursor stays in sight, as it does with the grab let go.
void take_grab(int tries) {
  grab_wanted = true;
  last_grab_try_ms = SDL_GetTicks();
  SDL_ShowCursor(input_grab_calls.take(tries) ? SDL_DISABLE : SDL_ENABLE);
}

void release_grab() {
  grab_wanted = false;
  input_grab_calls.release();
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace

bool input_grabbed() { return input_grab_calls.held(); }

void events_on_mouse_button(const SDL_MouseButtonEvent& event) {
  if (event.button == 0 || event.button >= first_unused_button) return;
  const int button = game_button(event.button);
  const auto mask = static_cast<int16_t>(1 << (button - 1));
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    drv_mouse_buttons |= mask;
    drv_mouse_pressed |= mask;
  } else if (!(mask & wheel_bits)) {
    // A release clears its bit even when its press was lost (the grab discards queued events).
    drv_mouse_buttons &= static_cast<int16_t>(~mask);
  }
}

void events_on_motion(const SDL_Event& event) {
  if (!display_surface) return;
  if (event.type == SDL_JOYBALLMOTION) {
    drv_mouse_dx = event.jball.xrel / ball_units_per_pixel;
    drv_mouse_dy = event.jball.yrel / ball_units_per_pixel;
  } else if (input_grabbed()) {
    drv_mouse_dx += event.motion.xrel;
    drv_mouse_dy += event.motion.yrel;
  } else {
    // A mouse that is not captured does not turn the view.
    drv_mouse_dx = 0;
    drv_mouse_dy = 0;
  }
}

void mouse_take_motion(int16_t* dx, int16_t* dy) {
  if (dx) *dx = static_cast<int16_t>(drv_mouse_dx * 4);
  if (dy) *dy = static_cast<int16_t>(drv_mouse_dy * 4);
  drv_mouse_dx = 0;
  drv_mouse_dy = 0;
}

// A click that began and ended between two takes shows as held in the first of them.
void mouse_take_buttons(int16_t* buttons) {
  if (buttons) *buttons = static_cast<int16_t>(drv_mouse_buttons | drv_mouse_pressed);
  drv_mouse_pressed = 0;
  drv_mouse_buttons &= static_cast<int16_t>(~wheel_bits);
}

bool mouse_grabbed() { return display_surface != nullptr && input_grabbed(); }

void mouse_toggle_grab() {
  if (!display_surface) return;
  if (input_grabbed())
    release_grab();
  else
    take_grab(grab_tries_when_asked);
}

// The window system lets the grab go with the focus, and SDL would take it again when the focus comes back,
// waiting without end while another program holds the pointer. So the grab is let go here, still wanted, and
// taken again with the focus.
void mouse_on_focus(bool gained) {
  window_focused = gained;
  if (!display_surface || !grab_wanted) return;
  if (!gained && input_grabbed()) {
    input_grab_calls.release();
    SDL_ShowCursor(SDL_ENABLE);
  } else if (gained && !input_grabbed()) {
    take_grab(1);
  }
}

void mouse_keep_grab() {
  if (!display_surface || !grab_wanted || !window_focused) return;
  if (SDL_GetTicks() - last_grab_try_ms < grab_retry_interval_ms || input_grabbed()) return;
  take_grab(1);
}

int32_t mouse_grab() {
  if (!display_surface) return 0;
  window_focused = true;
  take_grab(grab_tries_when_asked);
  drv_mouse_dx = 0;
  drv_mouse_dy = 0;
  // The releases of buttons held now may be among the events thrown away: none stays held past the grab.
  drv_mouse_buttons = 0;
  drv_mouse_pressed = 0;
  mouseactive = 1;
  // A change of the focus among them still counts, and so does a key let go: it would stay down otherwise.
  SDL_Event discarded;
  while (SDL_PollEvent(&discarded)) {
    if (discarded.type == SDL_ACTIVEEVENT && (discarded.active.state & SDL_APPINPUTFOCUS))
      mouse_on_focus(discarded.active.gain != 0);
    else if (discarded.type == SDL_KEYUP)
      events_on_discarded_release(discarded.key);
  }
  return 1;
}
