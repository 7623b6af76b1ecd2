/*
 * Models audio as data: WAV bytes become clips that keep only their size and rate, JSON becomes
 * mixers with named values and a group tree, and sources move a playback clock. Mixers enlist in a
 * per-type live list when constructed and sources do so in Awake; both All() functions read those
 * lists. AudioSystem::Attach sets up two player steps, one that advances the sources early in the
 * frame and one that captures them at its end, keeps the record and hands it to the sink. The
 * loaders report bad input with a null result and a filled error string.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/PlayerLocal.h"
#include "engine/core/Time.h"

namespace engine::audio {

namespace {

// One list for each T, built on first use and shared by Enlist and Alive.
template <typename T>
std::vector<ObjRef<T>>& Live() {
    static std::vector<ObjRef<T>> s_Live;
    return s_Live;
}

template <typename T>
void Enlist(T* object) {
    // Duplicates are not looked for, so a caller must enlist an object once or All() returns it
    // twice.
    Live<T>().emplace_back(object);
}

template <typename T>
std::vector<T*> Alive() {
    auto& list = Live<T>();
    // Objects do not unregister when they die; entries that no longer resolve are dropped here, on
    // the next read. The order of the rest is kept, so the result stays in enlisting order.
    std::erase_if(list, [](const ObjRef<T>& r) { return !r.Get(); });
    // A separate list of pointers, so that code run while walking it may enlist new objects
    // without disturbing the walk.
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.Get());
    return out;
}

}  // namespace

// --- clips --------------------------------------------------------------------------------

AudioClip::AudioClip(int samples, int channels, int frequency)
    : m_Samples(samples < 0 ? 0 : samples), m_Channels(channels < 1 ? 1 : channels), m_Frequency(frequency < 1 ? 1 : frequency) {}

// Walks the chunks only to find the format and the size of the sample data; the samples themselves
// are not kept. The clip is created after every check has passed, so no failure path has anything
// to destroy.
AudioClip* AudioClip::FromWav(std::span<const std::byte> bytes, std::string name, std::string& error) {
    // Little-endian and without a range check, so the caller must know the bytes are there. Bytes
    // 0x44 0xAC give 0xAC44, which is 44100.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(bytes[at])) |
               (static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(bytes[at + 1])) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    auto tag = [&](std::size_t at, const char* text) { return std::memcmp(bytes.data() + at, text, 4) == 0; };
    if (bytes.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) {
        error = "clip '" + name + "' is not a WAV file";
        return nullptr;
    }
    std::uint32_t channels = 0, rate = 0, bits = 0, format = 0, block = 0;
    bool haveFormat = false;
    std::uint64_t dataSize = 0;
    bool haveData = false;
    // Chunks: a 4-byte id, a 4-byte size, the body padded to an even size.
    for (std::size_t at = 12; at + 8 <= bytes.size() && !haveData;) {
        const std::uint64_t size = u32(at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. This also
        // bounds the step to the next chunk.
        if (size > bytes.size() - body) {
            error = "clip '" + name + "' has a chunk that passes the end of the file";
            return nullptr;
        }
        if (tag(at, "fmt ")) {
            // The fields below reach up to body + 16, so a shorter chunk would be read past its
            // end.
            if (size < 16) {
                error = "clip '" + name + "' has a short format chunk";
                return nullptr;
            }
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            block = u16(body + 12);
            bits = u16(body + 14);
            haveFormat = true;
        } else if (tag(at, "data")) {
            dataSize = size;
            haveData = true;
        }
        // A body of 5 bytes starting at 20 ends at 25, and the pad byte puts the next chunk at 26.
        at = body + static_cast<std::size_t>(size) + (size & 1u);
    }
    // The walk ends at the first data chunk, so a format chunk that comes after it counts as
    // absent.
    if (!haveFormat || !haveData) {
        error = "clip '" + name + "' has no " + std::string(haveFormat ? "data" : "format") + " chunk";
        return nullptr;
    }
    if (format != 1) {
        error = "clip '" + name + "' is not PCM (format " + std::to_string(format) + ")";
        return nullptr;
    }
    // The block size must agree with the other fields: 16-bit stereo needs 2 * 2 = 4. As channels
    // and bits are not 0 here, block is not 0 either, which the division below needs.
    if (channels == 0 || rate == 0 || rate > 768000 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        block != channels * (bits / 8)) {
        error = "clip '" + name + "' has an unusable format (channels " + std::to_string(channels) + ", rate " + std::to_string(rate) +
                ", bits " + std::to_string(bits) + ")";
        return nullptr;
    }
    // A partial frame at the end is dropped: 10 bytes with a block of 4 give 2 frames.
    const std::uint64_t frames = dataSize / block;
    // The clip stores its sample count as an int, so a larger number would not survive the cast.
    if (frames > 0x7fffffffu) {
        error = "clip '" + name + "' is too long";
        return nullptr;
    }
    auto* clip = Object::Create<AudioClip>(static_cast<int>(frames), static_cast<int>(channels), static_cast<int>(rate));
    clip->set_name(std::move(name));
    return clip;
}

// --- mixers -------------------------------------------------------------------------------

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string path) : m_Mixer(mixer), m_Path(std::move(path)) {
    // "Master/Music" is named "Music"; a path without a slash is its own name.
    auto slash = m_Path.rfind('/');
    set_name(slash == std::string::npos ? m_Path : m_Path.substr(slash + 1));
}

AudioMixer::AudioMixer() { Enlist(this); }

// The mixer owns the groups AddGroup made, so they go with it.
AudioMixer::~AudioMixer() {
    for (AudioMixerGroup* g : m_Groups) Object::DestroyImmediate(g);
}

std::vector<AudioMixer*> AudioMixer::All() { return Alive<AudioMixer>(); }

// m_Values and m_Defaults grow together and stay index for index the same, which ClearFloat relies
// on. An empty or already used name is refused.
bool AudioMixer::AddParameter(std::string name, float defaultValue) {
    if (name.empty() || std::any_of(m_Values.begin(), m_Values.end(), [&](const auto& v) { return v.first == name; })) return false;
    // The name is copied here and moved on the next line; the other order would store an empty
    // name in m_Values.
    m_Values.emplace_back(name, defaultValue);
    m_Defaults.emplace_back(std::move(name), defaultValue);
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string path) {
    auto* group = Object::Create<AudioMixerGroup>(this, std::move(path));
    m_Groups.push_back(group);
    return group;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // NaN and infinities are refused with the same false as an unknown name, and the old value
    // stays.
    if (!std::isfinite(value)) return false;
    for (auto& [n, v] : m_Values)
        if (n == name) {
            v = value;
            return true;
        }
    return false;
}

// For an unknown name, value is left as the caller had it.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const auto& [n, v] : m_Values)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    for (std::size_t i = 0; i < m_Values.size(); ++i)
        if (m_Values[i].first == name) {
            // The same index in m_Defaults holds this parameter's declared value.
            m_Values[i].second = m_Defaults[i].second;
            return true;
        }
    return false;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (AudioMixerGroup* g : m_Groups) {
        std::string_view path = g->path();
        const bool same = path == subPath;
        // The slash test keeps matches to whole path parts: "Master" takes in "Master/Music", but
        // "Master/Mus" does not.
        const bool under = path.size() > subPath.size() && path.substr(0, subPath.size()) == subPath && path[subPath.size()] == '/';
        // The same rule from the other end: "Music" matches "Master/Music", but "sic" does not.
        const bool ends = path.size() > subPath.size() && path.substr(path.size() - subPath.size()) == subPath &&
                          path[path.size() - subPath.size() - 1] == '/';
        // An empty subPath selects every group.
        if (subPath.empty() || same || under || ends) out.push_back(g);
    }
    return out;
}

// Accepts the same partial paths as FindMatchingGroups and takes the first match in the order the
// groups were added.
Object* AudioMixer::FindSubObject(std::string_view name) const {
    auto found = FindMatchingGroups(name);
    return found.empty() ? nullptr : found.front();
}

namespace {

// Adds a group before its children, which is what puts m_Groups in tree order. A failure leaves
// the groups added so far in the mixer, so the caller has to discard it.
bool ReadGroup(AudioMixer& mixer, const nlohmann::json& node, const std::string& parent, int depth, std::string& error) {
    // Bounds the recursion on nested input. The root is at depth 0, so 33 levels are accepted.
    if (depth > 32) return (error = "groups are nested too deep", false);
    if (!node.is_object()) return (error = "a group is not an object", false);
    auto name = node.find("name");
    // A slash inside a name would read as a further level of the path.
    if (name == node.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
        name->get_ref<const std::string&>().find('/') != std::string::npos)
        return (error = "a group has no plain \"name\"", false);
    std::string path = parent.empty() ? name->get<std::string>() : parent + "/" + name->get<std::string>();
    if (mixer.FindSubObject(path) && mixer.FindMatchingGroups(path).front()->path() == path)
        return (error = "group " + path + " appears twice", false);
    mixer.AddGroup(path);
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return (error = "\"children\" of " + path + " is not a list", false);
        for (const auto& child : *children)
            if (!ReadGroup(mixer, child, path, depth + 1, error)) return false;
    }
    return true;
}

}  // namespace

AudioMixer* AudioMixer::FromJson(const nlohmann::json& data, std::string name, std::string& error) {
    if (!data.is_object()) {
        error = "mixer '" + name + "' is not a JSON object";
        return nullptr;
    }
    // The mixer exists before the data is checked, so every later failure has to return through
    // fail, which destroys it.
    auto* mixer = Object::Create<AudioMixer>();
    mixer->set_name(name);
    auto fail = [&](const std::string& why) -> AudioMixer* {
        Object::DestroyImmediate(mixer);
        error = "mixer '" + name + "': " + why;
        return nullptr;
    };
    if (auto params = data.find("exposedParameters"); params != data.end()) {
        if (!params->is_array()) return fail("\"exposedParameters\" is not a list");
        for (const auto& p : *params) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return fail("an exposed parameter has no \"name\"");
            float value = 0;
            // The value is optional and is 0 when left out.
            if (auto v = p.find("value"); v != p.end()) {
                if (!v->is_number() || !std::isfinite(v->get<double>())) return fail("parameter value is not a number");
                value = v->get<float>();
            }
            if (!mixer->AddParameter(p["name"].get<std::string>(), value)) return fail("parameter " + p["name"].get<std::string>() + " is given twice");
        }
    }
    auto groups = data.find("groups");
    std::string why;
    // Without a "groups" entry the mixer still gets one root group that sources can be sent to.
    if (groups == data.end()) {
        mixer->AddGroup("Master");
    } else if (!ReadGroup(*mixer, *groups, "", 0, why)) {
        return fail(why);
    }
    return mixer;
}

// --- sources ------------------------------------------------------------------------------

AudioSource::~AudioSource() = default;

std::vector<AudioSource*> AudioSource::All() { return Alive<AudioSource>(); }

// Setting the same clip again keeps the position. A different clip starts at 0 but leaves the
// state alone, so a playing source carries on with the new clip.
void AudioSource::set_clip(AudioClip* clip) {
    if (clip == m_Clip.Get()) return;
    m_Clip = ObjRef<AudioClip>(clip);
    m_Time = 0;
}

// A NaN or infinite value keeps the current volume.
void AudioSource::set_volume(float value) { m_Volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : m_Volume; }

// Without a clip the length is 0 and so is the time, so the clip has to be set first.
void AudioSource::set_time(float seconds) {
    const float length = m_Clip.Get() ? m_Clip.Get()->length() : 0.0f;
    m_Time = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
}

void AudioSource::Awake() {
    // Keeps the source from entering the live list twice and so from advancing twice in a frame.
    if (!m_Registered) {
        m_Registered = true;
        Enlist(this);
    }
    AudioSystem::Attach();
}

void AudioSource::OnEnable() {
    // OnDisable stops the source, so enabling it again finds it stopped and plays from the start.
    if (m_PlayOnAwake && m_Clip.Get() && m_State == State::Stopped) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    AudioSystem::Attach();
    // Playing again restarts; a stopped source starts at the time set.
    if (m_State != State::Stopped) m_Time = 0;
    m_State = State::Playing;
}

void AudioSource::Stop() {
    m_State = State::Stopped;
    m_Time = 0;
}

void AudioSource::Pause() {
    if (m_State == State::Playing) m_State = State::Paused;
}

void AudioSource::UnPause() {
    if (m_State == State::Paused && isActiveAndEnabled()) m_State = State::Playing;
}

// Moves the position of a playing source and settles what happens at the clip's end; stopped and
// paused sources keep theirs.
void AudioSource::Advance(float seconds) {
    if (m_State != State::Playing) return;
    AudioClip* clip = m_Clip.Get();
    // Also keeps a length of 0 away from fmod below.
    if (!clip || clip->length() <= 0) {
        Stop();
        return;
    }
    // Written as a negation so that NaN is turned away along with 0 and negative steps.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const float length = clip->length();
    float t = m_Time + seconds;
    // Reaching the length exactly counts as the end. With a length of 2, a position of 1.75 and a
    // step of 0.5, a looping source wraps from 2.25 to 0.25, and another stops at 0.
    if (t < length) {
        m_Time = t;
    } else if (m_Loop) {
        m_Time = std::fmod(t, length);
    } else {
        m_State = State::Stopped;
        m_Time = 0;
    }
}

// --- recording ----------------------------------------------------------------------------

nlohmann::json AudioFrameRecord::ToJson() const {
    nlohmann::json out = {{"frame", frame}, {"sources", nlohmann::json::array()}, {"mixers", nlohmann::json::array()}};
    for (const auto& s : sources)
        out["sources"].push_back({{"clip", s.clip}, {"volume", s.volume}, {"mute", s.mute}, {"group", s.group}, {"time", s.time}});
    for (const auto& m : mixers) {
        nlohmann::json values = nlohmann::json::object();
        // A JSON object sorts its keys, so the declaration order of the parameters is not kept
        // here.
        for (const auto& [k, v] : m.values) values[k] = v;
        out["mixers"].push_back({{"name", m.name}, {"values", values}});
    }
    return out;
}

namespace {

// Empty because the two steps keep their data elsewhere; each type just gives its PlayerLocal an
// identity of its own.
struct Advancer {};
struct Recorder {};

AudioFrameRecord& Last() {
    static AudioFrameRecord s_Last;
    return s_Last;
}

std::function<void(const AudioFrameRecord&)>& Sink() {
    static std::function<void(const AudioFrameRecord&)> s_Sink;
    return s_Sink;
}

}  // namespace

// Paused and stopped sources are left out. Muted ones are listed with their flag, and the volume
// is the source's own, with no mixer value applied to it.
AudioFrameRecord AudioSystem::Capture(int frame) {
    AudioFrameRecord record;
    record.frame = frame;
    for (AudioSource* s : AudioSource::All()) {
        if (!s->isPlaying()) continue;
        AudioFrameRecord::Source entry;
        // A source can be playing without a clip until the next Advance stops it, so the name may
        // be empty.
        entry.clip = s->clip() ? s->clip()->name() : std::string();
        entry.volume = s->volume();
        entry.mute = s->mute();
        entry.group = s->outputAudioMixerGroup() ? s->outputAudioMixerGroup()->path() : std::string();
        entry.time = s->time();
        record.sources.push_back(std::move(entry));
    }
    for (AudioMixer* m : AudioMixer::All()) record.mixers.push_back({m->name(), m->parameters()});
    return record;
}

void AudioSystem::Attach() {
    PlayerLocal<Advancer>(PlayerPhase::EarlyUpdate, "Audio.Advance", [](Advancer&) {
        // Unscaled time, so slowing or pausing the game clock does not slow playback.
        const float dt = Time::unscaledDeltaTime();
        for (AudioSource* s : AudioSource::All()) Guarded([&] { s->Advance(dt); });
    });
    PlayerLocal<Recorder>(PlayerPhase::EndOfFrame, "Audio.Record", [](Recorder&) {
        // Stored before the sink runs, so LastFrame called inside the sink gives this same frame.
        Last() = Capture(static_cast<int>(Time::frameCount()));
        if (Sink()) Guarded([&] { Sink()(Last()); });
    });
}

// Refers to the one shared record, which the next recorded frame overwrites; copy it to keep it.
const AudioFrameRecord& AudioSystem::LastFrame() { return Last(); }

// There is one sink: a new one replaces the old, and an empty function turns it off.
void AudioSystem::SetFrameSink(std::function<void(const AudioFrameRecord&)> sink) { Sink() = std::move(sink); }

}  // namespace engine::audio
