// The effects front end.
#include "audio/fx.h"

#include "audio/sdl_output.h"

// Puts a thin layer with its own error code over the voice mixer. FX_Startup checks the device
// number and starts the mixer; the start functions then return handles that the later voice calls
// take. Start results pass through started and voice changes through forwarded, which turn a mixer
// failure into FX_Warning and store code 5 in FX_LastError, while settings and queries return the
// mixer's value untouched. FX_ErrorText turns the stored code into text. FX_Ready steers only
// startup and teardown; the voice calls do not test it and rely on the mixer's own answer.
int32_t FX_LastError;
int32_t FX_Ready;
int32_t FX_MixRateSetting;
// -1 is not an accepted device number, so FX_SetDoneCallback fails with code 4 until FX_Startup or
// FX_QueryCard has stored one that is.
int32_t FX_DeviceType = -1;

namespace {

bool supported(int32_t device) {
  switch (device) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
      return true;
    default:
      return false;
  }
}

// Stores the code and hands back the result, so a caller can record and return a failure in one
// statement. Success does not clear FX_LastError; only FX_Startup and FX_QueryCard reset it.
int32_t fail(int32_t code, int32_t result = FX_Error) {
  FX_LastError = code;
  return result;
}

// A mixer start's result: the handle, or a warning with the mixer's error.
int32_t started(int32_t handle) { return handle < 0 ? fail(5, FX_Warning) : handle; }

// A mixer operation's result: 0, or a warning with the mixer's error. `pass` keeps the mixer's own -2.
int32_t forwarded(int32_t result, bool pass_warning = false) {
  if (result == 0) return FX_Ok;
  // The caller sees -2 either way. What differs is FX_LastError, which keeps its earlier value
  // here but becomes 5 on the line below.
  if (pass_warning && result == -2) return result;
  return fail(5, FX_Warning);
}

}  // namespace

int32_t FX_Startup(int32_t device, int32_t voices, int32_t channels, int32_t bits, int32_t mix_rate) {
  // A restart closes the running mixer first. This must come before FX_DeviceType is overwritten,
  // because FX_Teardown checks the old device number, and before FX_LastError is cleared, so that
  // a teardown error does not outlive the restart.
  if (FX_Ready) FX_Teardown();
  FX_LastError = 0;
  FX_MixRateSetting = mix_rate;
  // Stored before the check, so after a rejected number the device type stays unsupported and
  // FX_SetDoneCallback fails too.
  FX_DeviceType = device;
  if (!supported(device)) return fail(4);
  // A failed output is told in the output driver's words.
  if (TS_Startup(device, mix_rate, voices, channels, bits) != 0) return fail(TS_LastError == TS_OutputFailed ? 3 : 5);
  // Set only once the mixer has started. After a failed start it stays 0, and FX_Teardown then
  // returns FX_Ok without touching the mixer.
  FX_Ready = 1;
  return FX_Ok;
}

int32_t FX_Teardown() {
  if (!FX_Ready) return FX_Ok;
  int32_t result = FX_Ok;
  if (!supported(FX_DeviceType))
    result = fail(4);
  else if (TS_Teardown() != 0)
    result = fail(5);
  // Cleared even when the teardown failed, so a second call does nothing and returns FX_Ok.
  FX_Ready = 0;
  return result;
}

int32_t FX_SetDoneCallback(TS_DoneCallback callback) {
  if (!supported(FX_DeviceType)) return fail(4);
  TS_SetDoneCallback(callback);
  return FX_Ok;
}

// Starts the SDL output but not the mixer, and leaves FX_Ready alone. The device number is stored
// without being checked, and on failure device_info is not written.
int32_t FX_QueryCard(int32_t device, fxdevicerec* device_info) {
  FX_DeviceType = device;
  FX_LastError = 0;
  if (SDLOUT_Startup() != 0) return fail(3);
  *device_info = {32, 0, 0};
  return FX_Ok;
}

int32_t FX_CardSettings(const blastersetuprec*) { return FX_Ok; }

const char* FX_ErrorText(int32_t code) {
  // Lets a caller pass a failed result straight in. For example, FX_Startup with device 3 stores 4
  // and returns -1, and FX_ErrorText(-1) then gives the invalid device text.
  if (code == -1 || code == -2) code = FX_LastError;
  switch (code) {
    case 0:
      return "Fx ok\n";
    case 1:
      return "Pellam Sound System Version 1.12\nMixing by the Brax Tovar 3D developers\nAll rights of this port "
             "reserved by its authors\n";
    case 3:
      // Codes 3 and 5 name the layer that failed, so the text is fetched from the output driver or
      // the mixer instead of being fixed here.
      return SDLOUT_ErrorText(-1);
    case 4:
      return "Invalid Sound Fx device.\n";
    case 5:
      return TS_ErrorText(-1);
    case 6:
      return "DPMI Error in FX_MAN.\n";
    default:
      return "Unknown Fx error code.\n";
  }
}

// The start functions share one contract: arguments go to the mixer unchanged, a negative handle
// becomes -2 with code 5, and any other value is returned as it is.
int32_t FX_StartVoc3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value) {
  return started(TS_StartVoc3D(data, length, pitch, angle, distance, priority, callback_value));
}
int32_t FX_StartWav3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value) {
  return started(TS_StartWav3D(data, length, pitch, angle, distance, priority, callback_value));
}
int32_t FX_StartVoc(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value) {
  return started(TS_StartVoc(data, length, pitch, volume, left, right, priority, callback_value));
}
int32_t FX_StartWav(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value) {
  return started(TS_StartWav(data, length, pitch, volume, left, right, priority, callback_value));
}
int32_t FX_StartLoopedVoc(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value) {
  return started(
      TS_StartLoopedVoc(data, length, loop_start, loop_end, pitch, volume, left, right, priority, callback_value));
}
int32_t FX_StartLoopedWav(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value) {
  return started(
      TS_StartLoopedWav(data, length, loop_start, loop_end, pitch, volume, left, right, priority, callback_value));
}
int32_t FX_StartRaw(const uint8_t* data, uint32_t length, uint32_t rate, int32_t pitch, int32_t volume, int32_t left,
                    int32_t right, int32_t priority, uint32_t callback_value) {
  return started(TS_StartRaw(data, length, rate, pitch, volume, left, right, priority, callback_value));
}
int32_t FX_StartLoopedRaw(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, uint32_t rate,
                          int32_t pitch, int32_t volume, int32_t left, int32_t right, int32_t priority,
                          uint32_t callback_value) {
  return started(TS_StartLoopedRaw(data, length, loop_start, loop_end, rate, pitch, volume, left, right, priority,
                                   callback_value));
}
int32_t FX_StartFedVoice(TS_FeedRoutine feed, uint32_t rate, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                         int32_t priority, uint32_t callback_value) {
  return started(TS_StartFedVoice(feed, rate, pitch, volume, left, right, priority, callback_value));
}

int32_t FX_Position3D(int32_t handle, int32_t angle, int32_t distance) {
  return forwarded(TS_Position3D(handle, angle, distance));
}
int32_t FX_StopHandle(int32_t handle) { return forwarded(TS_StopHandle(handle)); }
int32_t FX_StopAll() { return forwarded(TS_StopAll()); }

// The three counters are loaded one after another, so they may not belong to the same instant if
// sounds start or stop meanwhile.
fxcountsrec FX_Counts() { return {TS_ActiveSounds.load(), TS_AllocateCalls.load(), TS_DeallocateCalls.load()}; }
void FX_ResetCounts() { TS_ActiveSounds = TS_AllocateCalls = TS_DeallocateCalls = 0; }
int32_t FX_StopLooping(int32_t handle) { return forwarded(TS_StopLooping(handle), true); }
int32_t FX_SetSampleRate(int32_t handle, uint32_t rate) { return forwarded(TS_SetSampleRate(handle, rate)); }
int32_t FX_SetVoiceLevels(int32_t handle, int32_t volume, int32_t left, int32_t right) {
  return forwarded(TS_SetVoiceLevels(handle, volume, left, right), true);
}
int32_t FX_SetPitchOffset(int32_t handle, int32_t pitch) { return forwarded(TS_SetPitchOffset(handle, pitch)); }
void FX_SetMasterVolume(int32_t volume) { TS_SetMasterVolume(volume); }
void FX_SetSwapStereo(int32_t flag) { TS_SetSwapStereo(flag); }
int32_t FX_QuerySwapStereo() { return TS_QuerySwapStereo(); }
int32_t FX_QueryVolume() { return TS_QueryVolume(); }
// Returns the level now in force, not a status, so it must not go through forwarded, which would
// turn any non-zero level into a warning. A request for 20 returns 16.
int32_t FX_SetReverbLevel(int32_t level) { return TS_SetReverbLevel(level); }
void FX_SetFPReverbLevel(int32_t strength) { TS_SetFPReverbLevel(strength); }
// Also returns a value, not a status: the delay in force. Passing 0 changes nothing and just reads
// it.
int32_t FX_SetReverbLength(int32_t delay) { return TS_SetReverbLength(delay); }
int32_t FX_QueryReverbDelay() { return TS_QueryReverbDelay(); }
int32_t FX_ReverbDelayLimit() { return TS_ReverbDelayLimit(); }
int32_t FX_HandleActive(int32_t handle) { return TS_HandleActive(handle); }
int32_t FX_ActiveCount() { return TS_ActiveCount(); }
int32_t FX_CanTakeVoice(int32_t priority) { return TS_CanTakeVoice(priority); }

// Fails with code 4, so FX_ErrorText gives the invalid device text for it.
int32_t FX_StartCapture() { return fail(4, FX_Warning); }
void FX_EndCapture() {}
