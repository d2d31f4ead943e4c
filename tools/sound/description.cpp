/*
 * Turns the text of a sound description into a Score, a list of timed voices and a length in
 * samples. Lines are first joined where they continue, then run one at a time from top to bottom
 * by a Reader, whose tempo, meter, loop flag, length, random state and named instruments and
 * patterns apply to the lines after them. Instruments and patterns are kept as text and read again
 * for each note or repeat, so a range in them gives a new value each time. Once the last line has
 * run, the length is settled. A mistake is thrown as a DescriptionError with the line number of
 * its command.
 */
#include "description.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "render.h"

namespace sound {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A command with its continuation lines joined on. The number is that of its first line, so a
// mistake in the fifth bar of a tune is reported where the tune starts.
struct Line {
    int number = 0;
    std::string text;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added by hand:
    // "lp," gives "lp" and "". That lets the callers refuse a dangling comma or plus sign. An
    // empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) out.push_back(word);
    return out;
}

// A line that starts with white space carries on the line before it, so a
// long tune can be written one bar a line.
std::vector<Line> logicalLines(std::istream& in) {
    std::vector<Line> lines;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const auto hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        // Blank lines vanish here, so a continuation still joins its command across a blank line
        // between them.
        if (words(raw).empty()) continue;
        // With no line before it, an indented line starts a command of its own.
        const bool continues = raw[0] == ' ' || raw[0] == '\t';
        if (continues && !lines.empty())
            lines.back().text += " " + raw;
        else
            lines.push_back({number, raw});
    }
    return lines;
}

// The seeded generator behind every "a..b" range, so that the same
// description always gives the same sound.
class Draws {
public:
    // Draws depend on the state alone, so a seed line fixes the ranges read after it, up to the
    // next seed line.
    void reseed(std::uint64_t seed) { state_ = seed; }
    double between(double low, double high) {
        // The SplitMix64 steps: the state moves on by a fixed odd amount and a mixed copy of it is
        // the result.
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, so unit is at least 0 and
        // below 1. The ends may come in either order, since the difference can be negative.
        const double unit = static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
        return low + (high - low) * unit;
    }
    // Reading the state does not advance it, so two calls with no draw between them return the
    // same number.
    std::uint64_t seed() const { return state_; }

private:
    std::uint64_t state_ = 1;
};

const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                            {"triangle", Wave::Triangle},
                                            {"square", Wave::Square},
                                            {"saw", Wave::Saw},
                                            {"noise", Wave::Noise}};
const std::map<std::string, NoiseColour> kColours = {
    {"white", NoiseColour::White}, {"pink", NoiseColour::Pink}, {"brown", NoiseColour::Brown}};
const std::map<std::string, FilterType> kFilters = {{"lp", FilterType::LowPass},
                                                    {"hp", FilterType::HighPass},
                                                    {"bp", FilterType::BandPass},
                                                    {"lp1", FilterType::OnePoleLowPass},
                                                    {"hp1", FilterType::OnePoleHighPass}};

// Stream output drops trailing zeros, so a message says 3.5 where std::to_string would give
// 3.500000.
std::string formatted(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Gives the pitch of a name such as A4 in equal temperament, or nothing when the text is no note
// name, so that the caller can try it as a number.
std::optional<double> noteFrequency(const std::string& name) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    int octave = 0;
    const char* end = name.data() + name.size();
    // The octave must be there and must end the name; it may be negative, so C-1 is note 0.
    const auto [rest, error] = std::from_chars(name.data() + at, end, octave);
    if (error != std::errc() || rest != end) return std::nullopt;
    // MIDI numbering, where A4 is 69 and 440 Hz. For Bb3, B is 11, the flat makes it 10, and 12 *
    // 4 + 10 = 58, eleven semitones below A4, or about 233 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Everything a play or notes line says about one sounding instance.
struct Instance {
    Voice voice;
    double at = 0;
    double dur = 0.1;
    // Set by dur=loop: add() then takes start and length from the whole loop, and dur is left
    // unused.
    bool wholeLoop = false;
    double crossfade = 0.15;
    int repeat = 1;
    // These shape the repeats of a play line: every is seconds between them, jitter the most a
    // start may stray either way, rise semitones per repeat, and fade a gain factor per repeat.
    double every = 0, jitter = 0, rise = 0, fade = 1;
    double legato = 0.9;
    bool hasSeed = false;
    // Kept as text until all keys are read, because a sweep in semitones needs the final pitch.
    std::string sweep;
};

// One note, chord or rest of a pattern, with its times in beats, or in seconds when no tempo is
// set.
struct Hit {
    double pos = 0;
    double step = 1;
    double gate = -1;           // -1: the step times the line's legato
    std::vector<double> freqs;  // empty: the instrument's own pitch
    double velocity = 1;
};

class Reader {
public:
    // Good for one description: the score is moved out at the end, and the settings would carry
    // over into a second one.
    Score read(std::istream& in) {
        for (const Line& line : logicalLines(in)) {
            line_ = line.number;
            command(line.text);
        }
        finish();
        return std::move(score_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw DescriptionError(line_, message);
    }

    void command(const std::string& line) {
        // The separator needs white space on both sides, which keeps it apart from the colons
        // inside partials=1:0.5 or a note such as A4:2.
        const std::string text = line + " ";  // so that a line may end with its " :"
        const auto colon = text.find(" : ");
        const std::string head = colon == std::string::npos ? text : text.substr(0, colon);
        const std::vector<std::string> tokens =
            colon == std::string::npos ? std::vector<std::string>{} : words(text.substr(colon + 3));
        std::vector<std::string> args = words(head);
        const std::string verb = args.front();
        args.erase(args.begin());

        using Handler = std::function<void(Reader&, const std::vector<std::string>&,
                                           const std::vector<std::string>&)>;
        // The handlers capture nothing and are handed the Reader, so one table built on first use
        // can serve all readers.
        static const std::map<std::string, Handler> kCommands = {
            {"length", [](Reader& r, auto& a, auto&) { r.setLength(r.single(a)); }},
            {"loop",
             [](Reader& r, auto& a, auto&) {
                 r.none(a);
                 r.score_.loop = true;
             }},
            {"tempo", [](Reader& r, auto& a, auto&) { r.tempo_ = r.positive(r.single(a)); }},
            {"meter", [](Reader& r, auto& a, auto&) { r.meter_ = r.positive(r.single(a)); }},
            {"peak", [](Reader& r, auto& a, auto&) { r.score_.peakDb = r.number(r.single(a)); }},
            {"seed", [](Reader& r, auto& a, auto&) { r.draws_.reseed(r.seedOf(r.single(a))); }},
            {"instrument", [](Reader& r, auto& a, auto&) { r.defineInstrument(a); }},
            {"pattern", [](Reader& r, auto& a, auto& t) { r.definePattern(a, t); }},
            {"play", [](Reader& r, auto& a, auto&) { r.play(a); }},
            {"notes", [](Reader& r, auto& a, auto& t) { r.notes(a, t); }},
        };
        const auto found = kCommands.find(verb);
        if (found == kCommands.end()) fail("unknown command '" + verb + "'");
        const bool wantsTokens = verb == "pattern" || verb == "notes";
        // What is required is the separator, not the notes: a pattern with nothing after it is
        // accepted as empty.
        if (wantsTokens && colon == std::string::npos) fail(verb + " needs ' : ' before its notes");
        if (!wantsTokens && colon != std::string::npos) fail(verb + " takes no notes");
        found->second(*this, args, tokens);
    }

    const std::string& single(const std::vector<std::string>& args) const {
        if (args.size() != 1) fail("expected one value");
        return args.front();
    }
    void none(const std::vector<std::string>& args) const {
        if (!args.empty()) fail("expected no value");
    }
    // The check is on the value drawn, so a range that reaches below zero fails only when such a
    // value comes up.
    double positive(const std::string& text) {
        const double value = number(text);
        if (value <= 0) fail("'" + text + "' must be above zero");
        return value;
    }

    std::uint64_t seedOf(const std::string& text) const {
        // Ranges are refused here, so reading a seed leaves the random state alone. The text
        // passes through a double, which holds whole numbers exactly up to 2^53.
        const double value = plainNumber(text);
        if (value < 0 || value != std::floor(value)) fail("a seed is a whole number, 0 or more");
        return static_cast<std::uint64_t>(value);
    }

    double plainNumber(const std::string& text) const {
        double value = 0;
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
        const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(begin, end, value);
        // The whole text must be used up, so "3x" is an error and not 3.
        if (error != std::errc() || rest != end || text.empty())
            fail("'" + text + "' is no number");
        return value;
    }

    // A number, or "low..high" for a fresh random value each time it is read.
    double number(const std::string& text) {
        const auto dots = text.find("..");
        if (dots == std::string::npos) return plainNumber(text);
        return draws_.between(plainNumber(text.substr(0, dots)),
                              plainNumber(text.substr(dots + 2)));
    }

    // Seconds, or beats with a "b" and bars with "bar" after the number.
    double time(std::string text) {
        double unit = 1;
        auto strip = [&](const std::string& suffix, double perUnit) {
            // A bare "b" or "bar" keeps its letters, and so fails as a number below.
            if (text.size() > suffix.size() && text.ends_with(suffix)) {
                if (tempo_ <= 0) fail("beats need a tempo line first");
                text.erase(text.size() - suffix.size());
                unit = perUnit;
                return true;
            }
            return false;
        };
        // At tempo 120 and meter 4 a beat is 0.5 s, so "3b" is 1.5 s and "2bar" is 4 s. Tempo and
        // meter are those in force when the text is read.
        const double beat = tempo_ > 0 ? 60.0 / tempo_ : 0;
        if (!strip("bar", beat * meter_)) strip("b", beat);
        // The unit comes off before the range is read, so it covers both ends: "1..2b" is between
        // one and two beats.
        return number(text) * unit;
    }

    double frequency(const std::string& text) {
        if (auto note = noteFrequency(text)) return *note;
        // A frequency must start with a digit or a point, so a mistyped note gets this message
        // instead of one about numbers.
        if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
            fail("'" + text + "' is no note name or frequency");
        const double hz = number(text);
        if (hz <= 0) fail("a frequency must be above zero");
        return hz;
    }

    std::vector<double> numbers(const std::string& text, std::size_t count) {
        const std::vector<std::string> parts = split(text, ',');
        // The count must match exactly. The values are plain numbers or ranges, without beats or
        // bars: the times in env are seconds, while attack, decay and release also take "b" and
        // "bar".
        if (parts.size() != count)
            fail("'" + text + "' needs " + std::to_string(count) + " values split by commas");
        std::vector<double> out;
        for (const std::string& part : parts) out.push_back(number(part));
        return out;
    }

    template <typename T>
    T choose(const std::map<std::string, T>& table, const std::string& text,
             const char* what) const {
        const auto found = table.find(text);
        if (found == table.end()) fail("unknown " + std::string(what) + " '" + text + "'");
        return found->second;
    }

    FilterSpec filter(const std::string& text) {
        const std::vector<std::string> parts = split(text, ',');
        if (parts.size() < 2 || parts.size() > 3) fail("a filter is type,freq[>freq][,q]");
        FilterSpec spec;
        spec.type = choose(kFilters, parts[0], "filter");
        const auto arrow = parts[1].find('>');
        // Without an arrow substr takes the whole part, and both ends get the same frequency.
        // "lp,400>2000,2" is a low pass from 400 to 2000 Hz with q 2; with q left out, the default
        // of FilterSpec stays.
        spec.fromHz = frequency(parts[1].substr(0, arrow));
        spec.toHz =
            arrow == std::string::npos ? spec.fromHz : frequency(parts[1].substr(arrow + 1));
        if (parts.size() == 3) spec.q = positive(parts[2]);
        return spec;
    }

    std::vector<Partial> partials(const std::string& text) {
        std::vector<Partial> out;
        for (const std::string& item : split(text, ',')) {
            const auto colon = item.find(':');
            if (colon == std::string::npos) fail("a partial is ratio:amp");
            // Braces evaluate from left to right, so a random ratio is drawn before its random
            // amplitude and the order of draws stays fixed.
            out.push_back({positive(item.substr(0, colon)), number(item.substr(colon + 1))});
        }
        return out;
    }

    // Applies one key to the instance. Keys run in the order of the list, so the last of two equal
    // keys wins, except for filter, which adds up.
    void setKey(Instance& x, const std::string& key, const std::string& value) {
        Voice& v = x.voice;
        using Setter = std::function<void(Reader&, Instance&, Voice&, const std::string&)>;
        static const std::map<std::string, Setter> kKeys = {
            {"at", [](Reader& r, Instance& x, Voice&, auto& s) { x.at = r.time(s); }},
            {"dur",
             [](Reader& r, Instance& x, Voice&, auto& s) {
                 // A later dur in seconds clears the flag again.
                 x.wholeLoop = s == "loop";
                 if (!x.wholeLoop) x.dur = r.time(s);
             }},
            {"xfade", [](Reader& r, Instance& x, Voice&, auto& s) { x.crossfade = r.time(s); }},
            {"repeat", [](Reader& r, Instance& x, Voice&,
                          auto& s) { x.repeat = static_cast<int>(r.positive(s)); }},
            {"every", [](Reader& r, Instance& x, Voice&, auto& s) { x.every = r.time(s); }},
            {"jitter", [](Reader& r, Instance& x, Voice&, auto& s) { x.jitter = r.time(s); }},
            {"rise", [](Reader& r, Instance& x, Voice&, auto& s) { x.rise = r.number(s); }},
            {"fade", [](Reader& r, Instance& x, Voice&, auto& s) { x.fade = r.number(s); }},
            {"legato", [](Reader& r, Instance& x, Voice&, auto& s) { x.legato = r.positive(s); }},
            {"wave",
             [](Reader& r, Instance&, Voice& v, auto& s) { v.wave = r.choose(kWaves, s, "wave"); }},
            {"soft", [](Reader& r, Instance&, Voice& v, auto& s) { v.softness = r.number(s); }},
            {"noise",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 // Choosing a colour also switches the wave, so noise=pink needs no wave=noise
                 // beside it.
                 v.wave = Wave::Noise;
                 v.colour = r.choose(kColours, s, "noise");
             }},
            {"partials",
             [](Reader& r, Instance&, Voice& v, auto& s) { v.partials = r.partials(s); }},
            {"freq", [](Reader& r, Instance&, Voice& v, auto& s) { v.freq = r.frequency(s); }},
            {"sweep", [](Reader&, Instance& x, Voice&, auto& s) { x.sweep = s; }},
            {"sweeptime", [](Reader& r, Instance&, Voice& v, auto& s) { v.sweepTime = r.time(s); }},
            {"env",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 const auto n = r.numbers(s, 4);
                 v.attack = n[0], v.decay = n[1], v.sustain = n[2], v.release = n[3];
             }},
            {"attack", [](Reader& r, Instance&, Voice& v, auto& s) { v.attack = r.time(s); }},
            {"decay", [](Reader& r, Instance&, Voice& v, auto& s) { v.decay = r.time(s); }},
            {"sustain", [](Reader& r, Instance&, Voice& v, auto& s) { v.sustain = r.number(s); }},
            {"release", [](Reader& r, Instance&, Voice& v, auto& s) { v.release = r.time(s); }},
            {"amp", [](Reader& r, Instance&, Voice& v, auto& s) { v.amp = r.number(s); }},
            {"vibrato",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 const auto n = r.numbers(s, 2);
                 v.vibratoRate = n[0], v.vibratoDepth = n[1];
             }},
            {"tremolo",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 const auto n = r.numbers(s, 2);
                 v.tremoloRate = n[0], v.tremoloDepth = n[1];
             }},
            {"wobble",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 const auto n = r.numbers(s, 2);
                 v.wobbleRate = n[0], v.wobbleOctaves = n[1];
             }},
            {"filter",
             [](Reader& r, Instance&, Voice& v, auto& s) {
                 // Several filter keys build a chain in their order. A filter key on a play or
                 // notes line replaces the instrument's whole chain, since merge() has already
                 // dropped those keys; "none" leaves it empty.
                 if (s == "none")
                     v.filters.clear();
                 else
                     v.filters.push_back(r.filter(s));
             }},
            {"drive", [](Reader& r, Instance&, Voice& v, auto& s) { v.drive = r.number(s); }},
            {"seed",
             [](Reader& r, Instance& x, Voice& v, auto& s) {
                 v.seed = r.seedOf(s);
                 x.hasSeed = true;
             }},
        };
        const auto found = kKeys.find(key);
        if (found == kKeys.end()) fail("unknown key '" + key + "'");
        found->second(*this, x, v, value);
    }

    Pairs pairs(const std::vector<std::string>& args, std::size_t from) const {
        Pairs out;
        for (std::size_t i = from; i < args.size(); ++i) {
            // The first equals sign divides key from value. An empty value gets through here and
            // is left to the key's own reader.
            const auto equals = args[i].find('=');
            if (equals == std::string::npos || equals == 0)
                fail("expected key=value, not '" + args[i] + "'");
            out.emplace_back(args[i].substr(0, equals), args[i].substr(equals + 1));
        }
        return out;
    }

    // A line's own keys replace the instrument's keys of the same name.
    static Pairs merge(const Pairs& base, const Pairs& overrides) {
        // Keys repeated within one list all survive, which is what lets an instrument have several
        // filters. The overrides come last.
        Pairs out;
        for (const auto& pair : base) {
            const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                              [&](const auto& o) { return o.first == pair.first; });
            if (!replaced) out.push_back(pair);
        }
        out.insert(out.end(), overrides.begin(), overrides.end());
        return out;
    }

    Pairs instrumentPairs(const std::vector<std::string>& args) const {
        if (args.empty()) fail("which instrument?");
        const auto found = instruments_.find(args.front());
        if (found == instruments_.end()) fail("unknown instrument '" + args.front() + "'");
        return merge(found->second, pairs(args, 1));
    }

    // Builds a fresh instance from the text of the keys, so ranges are drawn again on each call. A
    // given freq replaces the instrument's pitch.
    Instance resolve(const Pairs& all, std::optional<double> freq) {
        Instance x;
        for (const auto& [key, value] : all) setKey(x, key, value);
        // This must come before the sweep, so that a sweep in semitones starts from the note being
        // played: at 440 Hz, "12st" ends at 880 Hz and "-12st" at 220 Hz.
        if (freq) x.voice.freq = *freq;
        if (!x.sweep.empty()) {
            if (x.sweep.ends_with("st"))
                x.voice.sweepTo =
                    x.voice.freq * std::exp2(number(x.sweep.substr(0, x.sweep.size() - 2)) / 12);
            else
                x.voice.sweepTo = frequency(x.sweep);
        }
        // The count gives two instances different seeds even when nothing was drawn between them.
        // It also means that an added line shifts the seeds of later voices; a seed key pins a
        // voice.
        if (!x.hasSeed) x.voice.seed = draws_.seed() ^ (0xA24BAED4963EE407ull * ++instances_);
        return x;
    }

    void defineInstrument(const std::vector<std::string>& args) {
        if (args.empty()) fail("an instrument needs a name");
        Pairs own = pairs(args, 1);
        Pairs base;
        const auto like =
            std::find_if(own.begin(), own.end(), [](auto& p) { return p.first == "like"; });
        if (like != own.end()) {
            const auto found = instruments_.find(like->second);
            if (found == instruments_.end()) fail("unknown instrument '" + like->second + "'");
            // The other instrument is copied as it stands now, so defining it anew later does not
            // change this one. The like key is then removed, as setKey() does not know it.
            base = found->second;
            own.erase(like);
        }
        Pairs merged = merge(base, own);
        // The result is thrown away, but the call still uses up random draws and one count of
        // instances_, so a new instrument line can alter the random values after it.
        resolve(merged, std::nullopt);  // reports a bad key where it is written
        instruments_[args.front()] = std::move(merged);
    }

    void definePattern(const std::vector<std::string>& args,
                       const std::vector<std::string>& tokens) {
        if (args.size() != 1) fail("a pattern needs one name");
        // The notes are stored unread. A pattern may thus call one defined further down, and a
        // mistake in it is reported at the notes line that plays it.
        patterns_[args.front()] = tokens;
    }

    void setLength(const std::string& text) {
        lengthSeconds_ = time(text);
        if (lengthSeconds_ <= 0) fail("the length must be above zero");
    }

    void add(Instance& x, double start, double gate) {
        if (x.wholeLoop) {
            if (!score_.loop || lengthSeconds_ <= 0)
                fail("dur=loop needs 'loop' and a length first");
            start = 0;
            // Rounded to whole samples just as finish() rounds the length, so the voice fills the
            // loop exactly.
            gate = static_cast<double>(std::lround(lengthSeconds_ * kSampleRate)) / kSampleRate;
        }
        // Jitter can push a start below zero. It is moved to zero unless the loop line has already
        // been read, so that line belongs above the notes.
        if (!score_.loop) start = std::max(start, 0.0);
        score_.events.push_back({start, gate, x.voice, x.wholeLoop, x.crossfade});
    }

    void play(const std::vector<std::string>& args) {
        const Pairs all = instrumentPairs(args);
        // This first instance serves only for its repeat count, a fraction being cut off. The loop
        // resolves the keys anew, so that repeats differ where ranges are used.
        const int repeat = resolve(all, std::nullopt).repeat;
        for (int i = 0; i < repeat; ++i) {
            Instance x = resolve(all, std::nullopt);
            // With rise=2 the fourth repeat (i = 3) is six semitones up, a factor of about 1.41.
            // The sweep's end and the filters move by the same factor, so the sound keeps its
            // shape.
            const double shift = std::exp2(x.rise * i / 12);
            x.voice.freq *= shift;
            x.voice.sweepTo *= shift;
            for (FilterSpec& f : x.voice.filters) f.fromHz *= shift, f.toHz *= shift;
            // The first repeat keeps its level: fade=0.5 gives 1, 0.5, 0.25.
            x.voice.amp *= std::pow(x.fade, i);
            // Nothing is drawn without jitter, so such a line leaves the random sequence as it
            // was.
            const double wobble = x.jitter > 0 ? draws_.between(-x.jitter, x.jitter) : 0;
            add(x, x.at + i * x.every + wobble, x.dur);
        }
    }

    // Lays the tokens end to end from pos and leaves pos at their end. As pos is shared with
    // nested calls, what follows a called pattern starts where it stopped.
    void expand(const std::vector<std::string>& tokens, double transpose, double& pos,
                std::vector<Hit>& out, int depth) {
        // A pattern that calls itself would otherwise recurse without end.
        if (depth > 16) fail("patterns call each other too deeply");
        const double start = pos;
        // A step holds until another is given, but within one pattern: a called pattern starts
        // again at 1 and does not change its caller's step.
        double step = 1;
        for (const std::string& token : tokens) {
            if (token == "|") {
                const double beats = pos - start;
                // Bars are counted from the start of this pattern, not of the tune. In meter 4 a
                // bar line after 8 beats passes and one after 3.5 fails; the tolerance absorbs
                // rounding from steps such as thirds. Without a tempo there is no check.
                const double bars = beats / meter_;
                if (tempo_ > 0 && std::abs(bars - std::round(bars)) > 1e-6)
                    fail("a bar line falls " + formatted(beats) + " beats in, off the meter");
                continue;
            }
            if (token[0] == '@') {
                expandCall(token, transpose, pos, out, depth);
                continue;
            }
            Hit hit = parseHit(token, transpose, step);
            step = hit.step;
            hit.pos = pos;
            pos += hit.step;
            // A rest has moved pos on but adds no hit.
            if (hit.velocity > 0) out.push_back(hit);
        }
    }

    void expandCall(const std::string& token, double transpose, double& pos, std::vector<Hit>& out,
                    int depth) {
        std::string name = token.substr(1);
        int times = 1;
        double shift = 0;
        // The call is taken apart from its right end, so the count must come after the shift:
        // "@riff^12*2" plays riff twice, an octave up.
        if (const auto star = name.find('*'); star != std::string::npos) {
            times = static_cast<int>(positive(name.substr(star + 1)));
            name.erase(star);
        }
        if (const auto caret = name.find('^'); caret != std::string::npos) {
            shift = number(name.substr(caret + 1));
            name.erase(caret);
        }
        const auto found = patterns_.find(name);
        if (found == patterns_.end()) fail("unknown pattern '" + name + "'");
        for (int i = 0; i < times; ++i)
            expand(found->second, transpose + shift, pos, out, depth + 1);
    }

    // NOTE[:STEP[/GATE]][=VELOCITY]; NOTE is a note name, a frequency,
    // notes joined by '+', 'x' for the instrument's own pitch, or 'r' to rest.
    Hit parseHit(std::string token, double transpose, double step) {
        Hit hit;
        hit.step = step;
        // The token is cut from the right: velocity, then timing, then gate. "C4+E4:0.5/0.25=0.8"
        // becomes two pitches, a step of 0.5, a gate of 0.25 and a velocity of 0.8.
        if (const auto equals = token.find('='); equals != std::string::npos) {
            hit.velocity = number(token.substr(equals + 1));
            token.erase(equals);
        }
        if (const auto colon = token.find(':'); colon != std::string::npos) {
            std::string timing = token.substr(colon + 1);
            token.erase(colon);
            if (const auto slash = timing.find('/'); slash != std::string::npos) {
                // The gate is a length in beats, not a share of the step, and holds for this hit
                // alone; the step is what carries on.
                hit.gate = positive(timing.substr(slash + 1));
                timing.erase(slash);
            }
            hit.step = positive(timing);
        }
        if (token == "r") {
            hit.velocity = 0;
            return hit;
        }
        // Returned before the transposition, so a shifted pattern leaves the instrument's own
        // pitch where it is.
        if (token == "x") return hit;
        for (const std::string& note : split(token, '+'))
            hit.freqs.push_back(frequency(note) * std::exp2(transpose / 12));
        return hit;
    }

    void notes(const std::vector<std::string>& args, const std::vector<std::string>& tokens) {
        const Pairs all = instrumentPairs(args);
        // Supplies what the hits share, the start and the legato, read once so that a random start
        // moves the line as a whole.
        const Instance line = resolve(all, std::nullopt);
        if (line.repeat != 1 || line.wholeLoop) fail("repeat and dur=loop are for play lines");
        const double unit = tempo_ > 0 ? 60.0 / tempo_ : 1.0;
        std::vector<Hit> hits;
        double pos = 0;
        expand(tokens, 0, pos, hits, 0);
        for (const Hit& hit : hits) {
            // At tempo 120 a step of 1 with the default legato of 0.9 sounds for 0.45 s. The
            // instrument's dur plays no part in a notes line.
            const double gate = (hit.gate >= 0 ? hit.gate : hit.step * line.legato) * unit;
            // For a hit without pitches this one entry just makes the loop run once; resolve()
            // below gets no pitch and reads the instrument's own again.
            const std::vector<double> freqs =
                hit.freqs.empty() ? std::vector<double>{line.voice.freq} : hit.freqs;
            for (double freq : freqs) {
                // The notes of a chord become separate events with one start, each with its own
                // random values and its own sweep.
                Instance x = resolve(all, hit.freqs.empty() ? std::nullopt : std::optional(freq));
                x.voice.amp *= hit.velocity;
                add(x, line.at + hit.pos * unit, gate);
            }
        }
    }

    void finish() {
        // Mistakes found here carry the number of the last command, or 0 when the description had
        // none.
        if (score_.events.empty()) fail("nothing is played");
        if (score_.loop && lengthSeconds_ <= 0) fail("a loop needs a length");
        double seconds = lengthSeconds_;
        // Without a length line the sound lasts until its latest event has ended, plus 5 ms. A
        // given length stands, even when events run past it.
        if (seconds <= 0) {
            for (const Event& e : score_.events)
                seconds = std::max(seconds, e.start + eventLength(e));
            seconds += 0.005;
        }
        score_.samples = std::lround(seconds * kSampleRate);
    }

    Score score_;
    int line_ = 0;
    // Zero means that no tempo is set: beats and bars are then refused as units, and steps count
    // as seconds.
    double tempo_ = 0;
    double meter_ = 4;
    double lengthSeconds_ = 0;
    Draws draws_;
    // Counts on through the whole description; a seed line does not reset it.
    std::uint64_t instances_ = 0;
    std::map<std::string, Pairs> instruments_;
    std::map<std::string, std::vector<std::string>> patterns_;
};

}  // namespace

// A new Reader for each call, so no tempo, instrument or random state passes from one description
// to the next.
Score readDescription(std::istream& in) { return Reader().read(in); }

Score readDescriptionFile(const std::string& path) {
    std::ifstream in(path);
    // DescriptionError derives from std::runtime_error too, so a caller that wants its line number
    // must catch it first.
    if (!in) throw std::runtime_error("cannot read the file");
    return readDescription(in);
}

}  // namespace sound
