// The MIDI sequencer. Every read of the song is bounded by its track: a track whose data ends is over.
#include "audio/sequencer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "audio/wmidi.h"
#include "os/clock.h"

const int32_t* MUSIC_DeviceRef = nullptr;
const int32_t* MUSIC_ReverbRef = nullptr;
const uint8_t* seq_program_map = nullptr;

namespace {

// Status bytes: a channel message's kind in the high nibble and its channel in the low one.
namespace midi {
constexpr int32_t kind_mask = 0xF0, channel_mask = 0x0F;
constexpr int32_t note_off = 0x80, note_on = 0x90, poly_pressure = 0xA0, control_change = 0xB0;
constexpr int32_t program_change = 0xC0, channel_pressure = 0xD0, pitch_bend = 0xE0;
constexpr int32_t exclusive = 0xF0, exclusive_more = 0xF7, meta = 0xFF;
constexpr int32_t drum_channel = 9;
constexpr int32_t volume = 7, mono_mode = 126;  // controllers
}  // namespace midi

// The controllers by which a song steers the sequencer: tracks taken in or left out, locks of a track's
// program and volume, saved contexts and loops of one track or of all.
namespace song_control {
constexpr int32_t include = 110, exclude = 111, program_lock = 112, volume_lock = 113;
constexpr int32_t save_context = 114, restore_context = 115;
constexpr int32_t loop_start = 116, loop_end = 117, all_loop_start = 118, all_loop_end = 119;
}  // namespace song_control

constexpr int32_t max_events_per_tick = 4096;
constexpr int32_t max_ticks_per_service = 20000;
constexpr int32_t buffers_ahead = 4;
constexpr int32_t contexts_per_track = 7;

// Song position: where the song is in time and in measures.
struct position {
  int32_t time = 0;              // 16.16 seconds
  int32_t seconds_per_tick = 0;  // 16.16
  int32_t tick = 0, beat = 1, measure = 1;
  int32_t beats_per_measure = 4, beat_unit = 4, ticks_per_beat = 96;
};

struct seqcontextrec {
  int32_t resume = -1;  // offset in the song, -1 none
  int32_t loopback = -1;
  int16_t loops_left = 0;
  int16_t running_status = 0;
  position where;
  int32_t wait = 0;
  int16_t live = 0;
};

struct seqtrackrec {
  int32_t start = 0, end = 0, cursor = 0;
  int32_t wait = 0;
  int16_t live = 0;
  int16_t running_status = 0;
  int16_t context = 0;
  int32_t loopback = -1;
  int16_t loops_left = 0;
  std::array<seqcontextrec, contexts_per_track> contexts;
  uint8_t included = 1, program_lock = 0, volume_lock = 0;
  bool saw_include = false;
};

struct song {
  const uint8_t* data = nullptr;
  int32_t length = 0;
  bool loaded = false, playing = false, loop = false;
  std::vector<seqtrackrec> tracks;
  int32_t division = 96;
  position now;
  int32_t total_ticks = 0;
  int32_t tempo = 120;
  position length_position;
  int32_t live_tracks = 0;
  int32_t context = 0;  // -1 while pre-scanning
};
song seq;

const seqdriverrec* driver = nullptr;
std::array<int32_t, 16> filled(int32_t value) {
  std::array<int32_t, 16> a;
  a.fill(value);
  return a;
}

std::array<int32_t, 16> channel_volume = filled(100);
std::array<int32_t, 16> channel_trim = filled(256);
std::array<SEQ_ChannelHook, 16> channel_hooks{};
int32_t song_volume = 255;
bool reset_done = false;

constexpr uint8_t gs_reset[11] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr uint8_t gs_reverb_full[11] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x33, 0x7F, 0x0D, 0xF7};

int32_t data_length(int32_t status) {
  switch (status & midi::kind_mask) {
    case midi::program_change:
    case midi::channel_pressure:
      return 1;
    default:
      return 2;
  }
}

// A byte of the track, or -1 when its data has ended or its cursor is nowhere in it (the track is then over):
// a loop can send a track back to a loop point that a chosen context left it without.
int32_t read_byte(seqtrackrec& track) {
  if (track.cursor < track.start || track.cursor >= track.end) return -1;
  return seq.data[track.cursor++];
}

int32_t SEQ_ReadVarLen(seqtrackrec& track, bool& ok) {
  int32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int32_t byte = read_byte(track);
    if (byte < 0) {
      ok = false;
      return 0;
    }
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return value;
  }
  return value;
}

uint32_t SEQ_ReadBigEndian(const uint8_t* p, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | p[i];
  return value;
}

void end_track(seqtrackrec& track) {
  if (track.live) --seq.live_tracks;
  track.live = 0;
}

// One event of a track as read: a channel message with its data bytes, or a meta or system-exclusive event
// whose data lies in the song at `body`. Any other status byte (or data with no status before it) stands
// alone and means nothing.
struct trackevent {
  int32_t status = 0;
  int32_t data1 = 0, data2 = 0;
  int32_t meta = 0;  // the type of a meta event
  int32_t body = 0, length = 0;
};

bool is_channel_message(const trackevent& event) {
  return event.status >= midi::note_off && event.status < midi::exclusive;
}
bool is_exclusive(const trackevent& event) {
  return event.status == midi::exclusive || event.status == midi::exclusive_more;
}

// Reads the event at the track's cursor, running status applied, and moves past it. False when the track's
// data ends inside it.
bool read_event(seqtrackrec& track, trackevent& event) {
  event = {};
  int32_t status = read_byte(track);
  if (status < 0) return false;
  int32_t data1 = -1;
  if (status < midi::note_off) {
    data1 = status;
    status = track.running_status;
    if (status < midi::note_off) return true;  // data without a status before it
  } else if (status < midi::exclusive) {
    track.running_status = static_cast<int16_t>(status);
  }
  event.status = status;
  if (status == midi::meta || is_exclusive(event)) {
    bool ok = true;
    if (status == midi::meta) {
      event.meta = read_byte(track);
      ok = event.meta >= 0;
    }
    event.length = ok ? SEQ_ReadVarLen(track, ok) : 0;
    if (!ok || track.cursor + int64_t{event.length} > track.end) return false;
    event.body = track.cursor;
    track.cursor += event.length;
    return true;
  }
  if (!is_channel_message(event)) return true;
  event.data1 = data1 >= 0 ? data1 : read_byte(track);
  event.data2 = data_length(status) == 2 ? read_byte(track) : 0;
  if (event.data1 < 0 || event.data2 < 0) return false;
  if ((status & midi::kind_mask) == midi::control_change && event.data1 == midi::mono_mode)
    read_byte(track);  // it carries one more byte
  return true;
}

// 16.16 seconds per tick; 0 for ticks shorter than 1/65536 second.
int32_t seconds_per_tick_at(int32_t bpm) {
  return static_cast<int32_t>(0x10000 / std::max<int64_t>(int64_t{bpm} * seq.division / 60, 1));
}

void SEQ_ChangeTempo(int32_t bpm) {
  if (bpm <= 0 || int64_t{bpm} * seq.division < 60) return;
  seq.tempo = bpm;
  seq.now.seconds_per_tick = seconds_per_tick_at(bpm);
  // The pre-scan finds the song's tempi without playing them: the stream hears only the tempo events it plays.
  if (seq.context >= 0) WMIDI_StreamTempo(bpm);
}

void SEQ_StepPosition(int32_t ticks) {
  seq.total_ticks += ticks;
  seq.now.time += seq.now.seconds_per_tick * ticks;
  seq.now.tick += ticks;
  const int32_t per_beat = std::max(seq.now.ticks_per_beat, 1);
  const int32_t per_measure = std::max(seq.now.beats_per_measure, 1);
  if (seq.now.tick > per_beat) {
    const int32_t beats = (seq.now.tick - 1) / per_beat;
    seq.now.tick -= beats * per_beat;
    seq.now.beat += beats;
  }
  if (seq.now.beat > per_measure) {
    const int32_t measures = (seq.now.beat - 1) / per_measure;
    seq.now.beat -= measures * per_measure;
    seq.now.measure += measures;
  }
}

void SEQ_SendControl(int32_t channel, int32_t controller, int32_t value) {
  if (channel_hooks[channel] && !channel_hooks[channel](midi::control_change + channel, controller, value)) return;
  if (driver && driver->control_change) driver->control_change(channel, controller, value);
}

void SEQ_ApplyChannelLevel(int32_t channel, int32_t value) {
  channel_volume[channel] = value;
  const int32_t trim = channel_trim[channel];
  if (channel_hooks[channel] &&
      !channel_hooks[channel](midi::control_change + channel, midi::volume, value * song_volume * trim / 255 >> 8))
    return;
  if (!driver || !driver->control_change) return;
  const int32_t level = driver->set_volume ? value * trim >> 8 : value * trim * song_volume / 255 >> 8;
  driver->control_change(channel, midi::volume, level);
}

void SEQ_ResendLevels() {
  for (int32_t channel = 0; channel < 16; ++channel) SEQ_ApplyChannelLevel(channel, channel_volume[channel]);
}

void SEQ_HandleMeta(seqtrackrec& track, const trackevent& event) {
  const uint8_t* body = seq.data + event.body;
  if (event.meta == 0x2F) {
    end_track(track);
  } else if (event.meta == 0x51 && event.length >= 3) {
    const uint32_t microseconds = SEQ_ReadBigEndian(body, 3);
    if (microseconds > 0) SEQ_ChangeTempo(static_cast<int32_t>(60000000u / microseconds));
  } else if (event.meta == 0x58 && event.length >= 2) {
    const int32_t beats = body[0];
    const int32_t unit = body[1] < 8 ? 1 << body[1] : 0;
    const int32_t per_beat = unit > 0 ? seq.division * 4 / unit : 0;
    if (beats > 0 && per_beat > 0) {
      if (seq.now.tick > 0 || seq.now.beat > 1) ++seq.now.measure;
      seq.now.tick = 0;
      seq.now.beat = 1;
      seq.now.beats_per_measure = beats;
      seq.now.beat_unit = unit;
      seq.now.ticks_per_beat = per_beat;
    }
  }
}

// A system-exclusive message goes out as one long event, unless it is the reset message, which the device
// reset sends itself, or longer than the 127 bytes a message may have.
void SEQ_HandleSysEx(const trackevent& event) {
  if (!seq.loaded || event.length > 127) return;
  uint8_t message[128];
  message[0] = midi::exclusive;
  std::memcpy(message + 1, seq.data + event.body, static_cast<size_t>(event.length));
  if (event.length + 1 == sizeof gs_reset && std::memcmp(message, gs_reset, sizeof gs_reset) == 0) return;
  WMIDI_QueueEvent(message, event.length + 1);
}

void save_context(seqtrackrec& track, seqcontextrec& context) {
  context.resume = track.cursor;
  context.loopback = track.loopback;
  context.loops_left = track.loops_left;
  context.running_status = track.running_status;
  context.where = seq.now;
  context.wait = track.wait;
  context.live = track.live;
}

void loop_start(seqtrackrec& track, int32_t value) {
  track.loops_left = static_cast<int16_t>(value == 0 ? -1 : value);
  track.loopback = track.cursor;
  save_context(track, track.contexts[0]);
}

// Puts a track back at its loop point; the first track restored in a tick also brings back the position.
void restore_track(seqtrackrec& track, bool& restored) {
  if (track.loops_left != -1) --track.loops_left;
  const seqcontextrec& saved = track.contexts[0];
  track.cursor = track.loopback;
  track.running_status = saved.running_status;
  track.wait = saved.wait;
  if (saved.live && !track.live) ++seq.live_tracks;
  track.live = saved.live;
  if (!restored) {
    seq.now = saved.where;
    restored = true;
  }
}

void SEQ_Controller(seqtrackrec& track, bool& restored, int32_t channel, int32_t number, int32_t value) {
  switch (number) {
    case midi::volume:
      if (!track.volume_lock) SEQ_ApplyChannelLevel(channel, value);
      break;
    case song_control::program_lock:
      if (track.program_lock && driver && driver->program_change)
        driver->program_change(channel, seq_program_map ? seq_program_map[value & 0x7F] : value & 0x7F);
      break;
    case song_control::volume_lock:
      if (track.volume_lock) SEQ_ApplyChannelLevel(channel, value);
      break;
    case song_control::restore_context: {
      if (seq.context < 0 || seq.context == track.context) break;
      const seqcontextrec& saved = track.contexts[seq.context];
      if (saved.resume < 0) break;
      track.context = static_cast<int16_t>(seq.context);
      track.loopback = saved.loopback;
      track.loops_left = saved.loops_left;
      track.cursor = saved.resume;
      track.running_status = saved.running_status;
      if (!restored) {
        seq.now = saved.where;
        restored = true;
      }
      break;
    }
    case song_control::loop_start:
      loop_start(track, value);
      break;
    case song_control::all_loop_start:
      for (seqtrackrec& t : seq.tracks) loop_start(t, value);
      break;
    case song_control::loop_end:
      if (value == 127 && track.loopback >= 0 && track.loops_left != 0) {
        end_track(track);  // and counted again when its loop point finds it live
        restore_track(track, restored);
      }
      break;
    case song_control::all_loop_end:
      if (value == 127 && track.loopback >= 0 && track.loops_left != 0) {
        seq.live_tracks = 0;
        for (seqtrackrec& t : seq.tracks) {
          t.live = 0;
          restore_track(t, restored);
        }
      }
      break;
    case song_control::include:
    case song_control::exclude:
    case song_control::save_context:
      break;
    default:
      if (driver && driver->control_change) driver->control_change(channel, number, value);
      break;
  }
}

// Reads and plays one event of a track. `silent` plays no notes (seeking).
void play_event(seqtrackrec& track, bool& restored, bool silent) {
  trackevent event;
  if (!read_event(track, event)) return end_track(track);
  if (event.status == midi::meta) return SEQ_HandleMeta(track, event);
  if (is_exclusive(event)) return SEQ_HandleSysEx(event);
  if (!is_channel_message(event)) return;
  const int32_t status = event.status, data1 = event.data1, data2 = event.data2;
  const int32_t channel = status & midi::channel_mask;
  if (channel_hooks[channel] && !channel_hooks[channel](status, data1, data2)) return;
  if (!driver) return;
  switch (status & midi::kind_mask) {
    case midi::note_on:
      if (!silent && driver->note_on) driver->note_on(channel, data1, data2);
      break;
    case midi::note_off:
      if (!silent && driver->note_off) driver->note_off(channel, data1, data2);
      break;
    case midi::poly_pressure:
      if (driver->poly_pressure) driver->poly_pressure(channel, data1, data2);
      break;
    case midi::control_change:
      SEQ_Controller(track, restored, channel, data1, data2);
      break;
    case midi::program_change:
      if (!track.program_lock && driver->program_change)
        driver->program_change(channel, seq_program_map ? seq_program_map[data1 & 0x7F] : data1 & 0x7F);
      break;
    case midi::channel_pressure:
      if (driver->channel_pressure) driver->channel_pressure(channel, data1);
      break;
    case midi::pitch_bend:
      if (driver->pitch_bend) driver->pitch_bend(channel, data1, data2);
      break;
  }
}

void read_next_delta(seqtrackrec& track) {
  if (!track.live) return;
  bool ok = true;
  track.wait = SEQ_ReadVarLen(track, ok);
  if (!ok) end_track(track);
}

void SEQ_Rewind() {
  seq.now = position{};
  seq.now.ticks_per_beat = seq.division;
  seq.now.seconds_per_tick = seconds_per_tick_at(seq.tempo);
  seq.total_ticks = 0;
  seq.context = 0;
  seq.live_tracks = 0;
  for (seqtrackrec& track : seq.tracks) {
    track.cursor = track.start;
    track.live = track.included;
    track.running_status = 0;
    track.context = 0;
    track.loopback = track.start;
    track.loops_left = 0;
    bool ok = true;
    track.wait = SEQ_ReadVarLen(track, ok);
    if (!ok) track.live = 0;
    if (track.live) ++seq.live_tracks;
  }
}

// One tick of play. Returns false when the song stopped; `restored` tells whether a controller of the tick put
// the song position back.
bool SEQ_PlayTick(bool silent, bool& restored) {
  restored = false;
  int32_t events = 0;
  int32_t restarts = 0;
  for (size_t i = 0; i < seq.tracks.size(); ++i) {
    seqtrackrec& track = seq.tracks[i];
    while (track.live && track.wait == 0) {
      if (++events > max_events_per_tick) {
        seq.playing = false;
        return false;
      }
      play_event(track, restored, silent);
      read_next_delta(track);
    }
    --track.wait;
    if (seq.live_tracks > 0 || silent) continue;
    SEQ_Rewind();
    // A looping song walks again from its first track in the same tick, once: a song that ends again at
    // once has nothing to play.
    if (!seq.loop || ++restarts > 1) {
      seq.playing = false;
      return false;
    }
    i = static_cast<size_t>(-1);
  }
  SEQ_StepPosition(1);
  if (!silent) ++wmidi_runningtick;
  return true;
}

// The controllers that the pre-scan looks at: which tracks take part, the locks, saved contexts and loops.
void scan_controller(seqtrackrec& track, int32_t number, int32_t value) {
  switch (number) {
    case song_control::include:  // only the first include of a track can exclude it
      if (value == 127 || value == 1)
        track.included = 1;
      else if (!track.saw_include)
        track.included = 0;
      track.saw_include = true;
      break;
    case song_control::exclude:
      if (value == 127 || value == 1) track.included = 0;
      break;
    case song_control::program_lock:
      track.program_lock = 1;
      break;
    case song_control::volume_lock:
      track.volume_lock = 1;
      break;
    case song_control::save_context:
      if (value >= 1 && value <= 6) save_context(track, track.contexts[value]);
      break;
    case song_control::loop_start:
    case song_control::all_loop_start:
      loop_start(track, value);
      break;
    case song_control::loop_end:
    case song_control::all_loop_end:
      if (value == 127) {  // the pre-scan runs through a loop's end
        track.loopback = -1;
        track.loops_left = 0;
      }
      break;
    default:
      break;
  }
}

void SEQ_PreScan() {
  SEQ_Rewind();
  seq.length_position = position{};
  for (seqtrackrec& track : seq.tracks) {
    seq.now = position{};
    seq.now.ticks_per_beat = seq.division;
    seq.now.seconds_per_tick = seconds_per_tick_at(seq.tempo);
    seq.total_ticks = 0;
    seq.live_tracks = 0;
    seq.context = -1;
    track.running_status = 0;
    track.live = 1;
    track.program_lock = track.volume_lock = 0;
    track.included = 1;
    track.saw_include = false;
    track.contexts = {};
    track.cursor = track.start;
    ++seq.live_tracks;
    bool ok = true;
    int32_t delta = SEQ_ReadVarLen(track, ok);
    while (ok && track.live) {
      SEQ_StepPosition(delta);
      trackevent event;
      if (!read_event(track, event)) break;
      if (event.status == midi::meta)
        SEQ_HandleMeta(track, event);
      else if (is_exclusive(event))
        SEQ_HandleSysEx(event);
      else if ((event.status & midi::kind_mask) == midi::control_change)
        scan_controller(track, event.data1, event.data2);
      if (!track.live) break;
      delta = SEQ_ReadVarLen(track, ok);
    }
    track.live = 0;
    if (seq.now.time > seq.length_position.time) seq.length_position.time = seq.now.time;
    const auto key = [](const position& p) { return int64_t{p.measure} * 65536 + p.beat * 512 + p.tick; };
    if (key(seq.now) > key(seq.length_position)) {
      seq.length_position.measure = seq.now.measure;
      seq.length_position.beat = seq.now.beat;
      seq.length_position.tick = seq.now.tick;
    }
  }
  SEQ_Rewind();
}

void SEQ_ScanPatches() {
  if (!driver || !driver->fetch_patch) return;
  for (seqtrackrec& track : seq.tracks) {
    track.cursor = track.start;
    bool ok = true;
    SEQ_ReadVarLen(track, ok);
    trackevent event;
    while (ok && read_event(track, event)) {
      const int32_t kind = event.status & midi::kind_mask, channel = event.status & midi::channel_mask;
      if (kind == midi::program_change) driver->fetch_patch(event.data1);
      if (kind == midi::note_on && channel == midi::drum_channel) driver->fetch_patch(event.data1 + 128);
      if (kind == midi::control_change && event.data1 == song_control::program_lock) driver->fetch_patch(event.data2);
      SEQ_ReadVarLen(track, ok);
    }
  }
  SEQ_Rewind();
}

}  // namespace

// Plays ticks into the stream until enough buffers are ahead. When the song ends, the buffer being filled is
// handed over too, or the song's last events would never be heard.
void SEQ_Service() {
  for (int32_t ticks = 0; seq.loaded && seq.playing && WMIDI_QueuedCount() < buffers_ahead; ++ticks) {
    if (ticks >= max_ticks_per_service) break;
    bool restored;
    if (!SEQ_PlayTick(false, restored)) {
      WMIDI_Flush();
      break;
    }
  }
}

namespace {

int32_t start_failure(int32_t code) {
  seq.tracks.clear();
  WMIDI_Close();
  return code;
}

}  // namespace

int32_t SEQ_StartSong(const uint8_t* data, int32_t length, int32_t loop) {
  if (seq.loaded) SEQ_EndSong();
  if (!reset_done) SEQ_ResetDevice();
  reset_done = false;
  WMIDI_Open(MUSIC_DeviceRef ? *MUSIC_DeviceRef : -1);
  seq.loop = loop != 0;
  if (!driver) return start_failure(1);
  if (!data || length < 14 || std::memcmp(data, "MThd", 4) != 0) return start_failure(2);
  const uint32_t header = SEQ_ReadBigEndian(data + 4, 4);
  const uint32_t format = SEQ_ReadBigEndian(data + 8, 2);
  const uint32_t count = SEQ_ReadBigEndian(data + 10, 2);
  const uint32_t division = SEQ_ReadBigEndian(data + 12, 2);
  if (format > 1) return start_failure(3);
  if (count == 0) return start_failure(4);
  if (division == 0 || header > static_cast<uint32_t>(length)) return start_failure(2);
  seq.data = data;
  seq.length = length;
  seq.division = static_cast<int32_t>(division);
  seq.tracks.assign(count, seqtrackrec{});
  int64_t at = 8 + int64_t{header};
  for (seqtrackrec& track : seq.tracks) {
    if (at + 8 > length || std::memcmp(data + at, "MTrk", 4) != 0) return start_failure(5);
    const int64_t chunk = SEQ_ReadBigEndian(data + at + 4, 4);
    track.start = static_cast<int32_t>(at + 8);
    track.end = static_cast<int32_t>(std::min<int64_t>(at + 8 + chunk, length));
    at += 8 + chunk;
  }
  if (driver->get_volume) song_volume = driver->get_volume();
  SEQ_PreScan();
  SEQ_ScanPatches();
  WMIDI_StreamDivision(seq.division);
  seq.loaded = true;
  seq.playing = true;
  SEQ_Service();
  WMIDI_Continue();
  return 0;
}

void SEQ_EndSong() {
  if (!seq.loaded) return;
  seq.playing = false;
  seq.loaded = false;
  WMIDI_Close();
  SEQ_ResetDevice();
  // The song's data may be gone already: nothing of it is read from here on.
  seq.tracks.clear();
  seq.data = nullptr;
  SEQ_Rewind();
  if (driver && driver->release_patches) driver->release_patches();
  seq.length_position = position{};
}

void SEQ_Pause() {
  if (!seq.loaded) return;
  seq.playing = false;
  WMIDI_HoldStream();
}

void SEQ_Resume() {
  if (!seq.loaded) return;
  seq.playing = true;
  WMIDI_Restart();
}

int32_t SEQ_IsPlaying() { return seq.playing ? 1 : 0; }
void SEQ_SetLoop(int32_t flag) { seq.loop = flag != 0; }
void SEQ_SetDriver(const seqdriverrec* table) {
  driver = table;
  reset_done = false;  // the device behind a driver just installed has not been reset, whatever an earlier one was
}

int32_t SEQ_SetSongLevel(int32_t volume) {
  if (!driver) return 1;
  song_volume = std::clamp(volume, 0, 255);
  if (driver->set_volume) {
    driver->set_volume(song_volume);
    for (int32_t channel = 0; channel < 16; ++channel)
      if (channel_hooks[channel]) SEQ_ApplyChannelLevel(channel, channel_volume[channel]);
  } else {
    SEQ_ResendLevels();
  }
  return 0;
}

void SEQ_SetChannelTrim(int32_t channel, int32_t trim) {
  if (channel < 1 || channel > 16) return;
  channel_trim[channel - 1] = std::clamp(trim, 0, 256);
  SEQ_ApplyChannelLevel(channel - 1, channel_volume[channel - 1]);
}

void SEQ_DefaultChannelLevels() {
  channel_trim.fill(256);
  SEQ_ResendLevels();
}

void SEQ_SetChannelHook(int32_t channel, SEQ_ChannelHook hook) {
  if (channel >= 1 && channel <= 16) channel_hooks[channel - 1] = hook;
}

void SEQ_SelectContext(int32_t context) {
  if (context >= 1 && context <= 6) seq.context = context;
}

namespace {

// Plays silently until `reached` says the target is there, a tick puts the position back, or the song ends.
template <typename Reached>
void seek(Reached reached, bool target_before) {
  if (!seq.loaded) return;
  SEQ_Pause();
  if (target_before) {
    SEQ_Rewind();
    SEQ_ResetDevice();
  }
  for (int32_t ticks = 0; !reached() && ticks < (1 << 24); ++ticks) {
    bool restored;
    SEQ_PlayTick(true, restored);
    if (restored) break;
    if (seq.live_tracks <= 0) {
      SEQ_Rewind();
      if (!seq.loop) return;
      break;
    }
  }
  SEQ_SetSongLevel(song_volume);
  SEQ_Resume();
}

int64_t measure_key(int32_t measure, int32_t beat, int32_t tick) {
  return int64_t{tick} + int64_t{beat} * 512 + int64_t{measure} * 65536;
}

}  // namespace

void SEQ_SeekMeasure(int32_t measure, int32_t beat, int32_t tick) {
  const int64_t target = measure_key(measure, beat, tick);
  const bool before = target < measure_key(seq.now.measure, seq.now.beat, seq.now.tick);
  seek([&] { return measure_key(seq.now.measure, seq.now.beat, seq.now.tick) >= target; }, before);
}

void SEQ_SeekTick(int32_t tick) {
  seek([&] { return seq.total_ticks >= tick; }, tick < seq.total_ticks);
}

void SEQ_SeekTime(int32_t milliseconds) {
  const int64_t target = int64_t{milliseconds / 1000} * 65536 + int64_t{milliseconds % 1000} * 65536 / 1000;
  seek([&] { return seq.now.time >= target; }, target < seq.now.time);
}

namespace {
int32_t milliseconds_of(int32_t time) { return (time >> 16) * 1000 + ((time & 0xFFFF) * 1000 >> 16); }
}  // namespace

songposrec* SEQ_QueryPosition(songposrec* out) {
  *out = {seq.total_ticks, milliseconds_of(seq.now.time), seq.now.measure, seq.now.beat, seq.now.tick};
  return out;
}

songposrec* SEQ_QueryLength(songposrec* out) {
  const position& p = seq.length_position;
  *out = {0, milliseconds_of(p.time), p.measure, p.beat, p.tick};
  return out;
}

int32_t SEQ_QueryTempo() { return seq.tempo; }
int32_t SEQ_QueryContext() { return seq.context; }

int32_t SEQ_QueryVolume() {
  if (!driver) return 1;
  return driver->get_volume ? driver->get_volume() : song_volume;
}

int32_t SEQ_ResetDevice() {
  wmidi_immediate = 1;
  WMIDI_Open(MUSIC_DeviceRef ? *MUSIC_DeviceRef : -1);
  for (int32_t channel = 0; channel < 16; ++channel) {
    static constexpr int32_t resets[][2] = {{120, 0}, {121, 0}, {123, 0}, {100, 0}, {101, 0}, {6, 2}, {38, 0}};
    for (const auto& [number, value] : resets) SEQ_SendControl(channel, number, value);
    channel_volume[channel] = 100;
    static constexpr int32_t after[][2] = {{10, 64}, {91, 40}, {93, 0}, {0, 0}, {32, 0}};
    for (const auto& [number, value] : after) SEQ_SendControl(channel, number, value);
    if (driver && driver->program_change) driver->program_change(channel, 0);
  }
  WMIDI_SendNow(gs_reset, sizeof gs_reset);
  os_sleep_ms(50);
  if (MUSIC_ReverbRef && *MUSIC_ReverbRef) WMIDI_SendNow(gs_reverb_full, sizeof gs_reverb_full);
  SEQ_ResendLevels();
  WMIDI_Close();
  wmidi_immediate = 0;
  reset_done = true;
  return 0;
}

int32_t SEQ_SilenceAll() {
  for (int32_t channel = 0; channel < 16; ++channel) {
    SEQ_SendControl(channel, 64, 0);
    SEQ_SendControl(channel, 66, 0);
    SEQ_SendControl(channel, 123, 0);
    SEQ_SendControl(channel, 120, 0);
  }
  return 0;
}
