#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <pugixml.hpp>

#include "engine/backend/renderer.h"
#include "engine/engine.h"

namespace engine {

struct ParticleSystem::Particle {
    Vec2 position;  // design points
    Vec2 origin;    // where the emitter was when it left (radial acceleration)
    Vec2 velocity;
    float radialAccel = 0;
    float tangentialAccel = 0;
    Color4F color;
    Color4F deltaColor;
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    double timeToLive = 0;
};

namespace {

// The engine's seeded numbers, so a replay shows the same stars.
float random11() {
    static std::mt19937 fallback(1);
    const uint32_t r = isInstalled() ? get().random() : static_cast<uint32_t>(fallback());
    return static_cast<float>(r / 4294967295.0 * 2.0 - 1.0);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varied(Color4F base, Color4F variance) {
    return {clamp01(base.r + variance.r * random11()), clamp01(base.g + variance.g * random11()),
            clamp01(base.b + variance.b * random11()), clamp01(base.a + variance.a * random11())};
}

uint8_t toByte(float unit, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * scale));
}

void logLine(const std::string& text) {
    if (isInstalled()) get().log(text);
}

}  // namespace

ParticleSettings explosionPreset(int maxParticles) {
    ParticleSettings s;
    s.maxParticles = maxParticles;
    s.emitSeconds = 0.1;
    s.emissionRate = static_cast<float>(maxParticles / 0.1);  // all of them within the 0.1 s
    s.angle = 90;
    s.angleVariance = 360;
    s.speed = 70;
    s.speedVariance = 40;
    s.life = 5;
    s.lifeVariance = 2;
    s.startSize = 15;
    s.startSizeVariance = 10;
    s.endSize = -1;
    s.startColor = {0.7f, 0.1f, 0.2f, 1.0f};
    s.startColorVariance = {0.5f, 0.5f, 0.5f, 0.0f};
    s.endColor = {0.5f, 0.5f, 0.5f, 0.0f};
    s.endColorVariance = {0.5f, 0.5f, 0.5f, 0.0f};
    return s;
}

ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {
    if (!settings_.texture.empty()) setTexture(settings_.texture);
    active_ = true;
    scheduleUpdate([this](double dt) { step(dt); });
}

ParticleSystem::~ParticleSystem() = default;

std::unique_ptr<ParticleSystem> ParticleSystem::explosion(int maxParticles) {
    return std::make_unique<ParticleSystem>(explosionPreset(maxParticles));
}

void ParticleSystem::setTexture(const std::string& file) {
    settings_.texture = file;
    texture_ = textures().get(file);
}

void ParticleSystem::restart() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stop() { active_ = false; }

int ParticleSystem::particleCount() const { return static_cast<int>(particles_.size()); }

void ParticleSystem::step(double dt) {
    const ParticleSettings& s = settings_;
    const int capacity = std::max(0, s.maxParticles);
    // A hidden system emits nothing (a tool's spray waits at home with the
    // water off); what it emitted before lives out its life unseen.
    if (active_ && isVisibleInTree()) {
        const double rate =
            s.emissionRate > 0 ? s.emissionRate : capacity / std::max<double>(s.life, 1e-3);
        double emitTime = dt;
        if (s.emitSeconds >= 0) emitTime = std::clamp(s.emitSeconds - elapsed_, 0.0, dt);
        // Never more owed than could be alive at once, however high the
        // rate a definition asks for.
        emitCounter_ = std::min(emitCounter_ + emitTime * rate, capacity + 1.0);
        const int wanted = static_cast<int>(std::floor(emitCounter_ + 1e-9));
        emitCounter_ = std::max(0.0, emitCounter_ - wanted);
        const int room = capacity - particleCount();
        const Vec2 at = worldPosition();
        for (int i = 0; i < std::min(wanted, room); ++i) {
            Particle p;
            p.position = {at.x + s.positionVariance.x * random11(),
                          at.y + s.positionVariance.y * random11()};
            p.origin = at;
            const double angle =
                (s.angle + s.angleVariance * random11()) * std::numbers::pi / 180.0;
            const float speed = s.speed + s.speedVariance * random11();
            p.velocity = {static_cast<float>(std::cos(angle)) * speed,
                          static_cast<float>(std::sin(angle)) * speed};
            p.radialAccel = s.radialAccel + s.radialAccelVariance * random11();
            p.tangentialAccel = s.tangentialAccel + s.tangentialAccelVariance * random11();
            p.timeToLive = std::max(0.0f, s.life + s.lifeVariance * random11());
            const double life = std::max(p.timeToLive, 1e-9);
            p.color = varied(s.startColor, s.startColorVariance);
            const Color4F end = varied(s.endColor, s.endColorVariance);
            p.deltaColor = {static_cast<float>((end.r - p.color.r) / life),
                            static_cast<float>((end.g - p.color.g) / life),
                            static_cast<float>((end.b - p.color.b) / life),
                            static_cast<float>((end.a - p.color.a) / life)};
            p.size = std::max(0.0f, s.startSize + s.startSizeVariance * random11());
            if (s.endSize >= 0) {
                const float endSize = std::max(0.0f, s.endSize + s.endSizeVariance * random11());
                p.deltaSize = static_cast<float>((endSize - p.size) / life);
            }
            p.rotation = s.startSpin + s.startSpinVariance * random11();
            const float endSpin = s.endSpin + s.endSpinVariance * random11();
            p.deltaRotation = static_cast<float>((endSpin - p.rotation) / life);
            particles_.push_back(p);
        }
        elapsed_ += dt;
    }
    const auto fdt = static_cast<float>(dt);
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        Vec2 radial = p.position - p.origin;
        const float length = std::hypot(radial.x, radial.y);
        radial = length > 0 ? radial * (1.0f / length) : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + s.gravity;
        p.velocity = p.velocity + accel * fdt;
        p.position = p.position + p.velocity * fdt;
        p.color = {p.color.r + p.deltaColor.r * fdt, p.color.g + p.deltaColor.g * fdt,
                   p.color.b + p.deltaColor.b * fdt, p.color.a + p.deltaColor.a * fdt};
        p.size = std::max(0.0f, p.size + p.deltaSize * fdt);
        p.rotation += p.deltaRotation * fdt;
    }
    // One flung out to infinity (a definition's huge speeds overflow) is gone
    // too: there is nothing of it left to draw.
    std::erase_if(particles_, [](const Particle& p) {
        return p.timeToLive <= 0 || !std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
               !std::isfinite(p.rotation);
    });
}

void ParticleSystem::draw(Renderer& renderer, const Affine&) const {
    if (!texture_ || particles_.empty()) return;
    texture_->load();
    if (texture_->empty()) return;
    const Color3 tint = color();
    for (const Particle& p : particles_) {
        DrawStyle style;
        style.color = {toByte(p.color.r, tint.r), toByte(p.color.g, tint.g),
                       toByte(p.color.b, tint.b)};
        style.opacity = toByte(p.color.a, opacity());
        style.additive = settings_.additive;
        renderer.drawPoint(*texture_, p.position, p.size, p.rotation, style);
    }
}

// Definition files ---------------------------------------------------------------
//
// A particle system can be loaded from an XML property list:
//
//   <plist version="1.0"><dict>
//     <key>maxParticles</key><integer>120</integer>
//     <key>startColor</key><array><real>1</real><real>1</real><real>1</real><real>0.8</real></array>
//     <key>texture</key><string>particle_drop.png</string>
//     <key>additive</key><false/>
//     ...
//   </dict></plist>
//
// Keys (each optional; a missing key keeps the default of ParticleSettings):
//   maxParticles            <integer> 0..10000, particles alive at once
//   emitSeconds             <real> how long it emits after a restart; negative: for ever
//   emissionRate            <real> >= 0 particles per second; 0: maxParticles / life
//   angle, angleVariance    <real> degrees, counter-clockwise from +x
//   speed, speedVariance    <real> points per second
//   life, lifeVariance      <real> seconds (a particle's life is clamped at 0)
//   startSize, startSizeVariance, endSize, endSizeVariance   <real> points, at most 2048
//                           either way; endSize -1: as the start
//   startSpin, startSpinVariance, endSpin, endSpinVariance   <real> degrees, clockwise
//   gravityX, gravityY      <real> points per second squared
//   radialAccel, radialAccelVariance, tangentialAccel, tangentialAccelVariance   <real>
//   positionVarianceX, positionVarianceY   <real> points around the emitter
//   startColor, startColorVariance, endColor, endColorVariance
//                           <array> of four <real>: red, green, blue, alpha on 0..1
//   texture                 <string> picture file of one particle, in the assets folder
//   additive                <true/> or <false/>: added light instead of blended
// Numbers may be written as <real> or <integer>. Unknown keys are ignored. A
// file that is not such a list, a value of the wrong type or out of range
// makes the whole file rejected: it is logged and gives an empty system.

namespace {

using PS = ParticleSettings;

struct FloatKey {
    const char* key;
    float PS::*member;
};
constexpr FloatKey kFloatKeys[] = {
    {"emissionRate", &PS::emissionRate},
    {"angle", &PS::angle},
    {"angleVariance", &PS::angleVariance},
    {"speed", &PS::speed},
    {"speedVariance", &PS::speedVariance},
    {"life", &PS::life},
    {"lifeVariance", &PS::lifeVariance},
    {"startSize", &PS::startSize},
    {"startSizeVariance", &PS::startSizeVariance},
    {"endSize", &PS::endSize},
    {"endSizeVariance", &PS::endSizeVariance},
    {"startSpin", &PS::startSpin},
    {"startSpinVariance", &PS::startSpinVariance},
    {"endSpin", &PS::endSpin},
    {"endSpinVariance", &PS::endSpinVariance},
    {"radialAccel", &PS::radialAccel},
    {"radialAccelVariance", &PS::radialAccelVariance},
    {"tangentialAccel", &PS::tangentialAccel},
    {"tangentialAccelVariance", &PS::tangentialAccelVariance},
};

struct VectorKey {
    const char* key;
    Vec2 PS::*member;
    float Vec2::*component;
};
constexpr VectorKey kVectorKeys[] = {
    {"gravityX", &PS::gravity, &Vec2::x},
    {"gravityY", &PS::gravity, &Vec2::y},
    {"positionVarianceX", &PS::positionVariance, &Vec2::x},
    {"positionVarianceY", &PS::positionVariance, &Vec2::y},
};

struct ColorKey {
    const char* key;
    Color4F PS::*member;
};
constexpr ColorKey kColorKeys[] = {
    {"startColor", &PS::startColor},
    {"startColorVariance", &PS::startColorVariance},
    {"endColor", &PS::endColor},
    {"endColorVariance", &PS::endColorVariance},
};

constexpr int kMaxParticlesLimit = 10000;
// A particle larger than a few screens shows nothing more, but a software
// renderer would still build a picture of that size.
constexpr double kMaxParticleSize = 2048;

bool isSizeKey(const std::string& key) {
    return key == "startSize" || key == "startSizeVariance" || key == "endSize" ||
           key == "endSizeVariance";
}

std::optional<double> numberOf(const pugi::xml_node& value) {
    const std::string type = value.name();
    if (type != "real" && type != "integer") return std::nullopt;
    const char* text = value.child_value();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    if (end == text || !end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Applies one key; returns an error text, empty on success.
std::string applyKey(PS& s, const std::string& key, const pugi::xml_node& value) {
    for (const auto& k : kFloatKeys) {
        if (key != k.key) continue;
        auto v = numberOf(value);
        if (!v) return key + " needs a number";
        if (key == "emissionRate" && *v < 0) return "emissionRate must not be negative";
        if (isSizeKey(key) && std::fabs(*v) > kMaxParticleSize)
            return key + " must lie within " + std::to_string(int(kMaxParticleSize)) + " points";
        s.*k.member = static_cast<float>(*v);
        return {};
    }
    for (const auto& k : kVectorKeys) {
        if (key != k.key) continue;
        auto v = numberOf(value);
        if (!v) return key + " needs a number";
        (s.*k.member).*k.component = static_cast<float>(*v);
        return {};
    }
    for (const auto& k : kColorKeys) {
        if (key != k.key) continue;
        if (std::string(value.name()) != "array") return key + " needs an array of four numbers";
        float channels[4];
        int n = 0;
        for (const auto& item : value.children()) {
            auto v = numberOf(item);
            if (!v || n == 4) return key + " needs an array of four numbers";
            channels[n++] = static_cast<float>(*v);
        }
        if (n != 4) return key + " needs an array of four numbers";
        s.*k.member = {channels[0], channels[1], channels[2], channels[3]};
        return {};
    }
    if (key == "maxParticles") {
        auto v = numberOf(value);
        if (!v || *v != std::floor(*v) || *v < 0 || *v > kMaxParticlesLimit)
            return "maxParticles needs a whole number from 0 to " +
                   std::to_string(kMaxParticlesLimit);
        s.maxParticles = static_cast<int>(*v);
        return {};
    }
    if (key == "emitSeconds") {
        auto v = numberOf(value);
        if (!v) return key + " needs a number";
        s.emitSeconds = *v < 0 ? -1 : *v;
        return {};
    }
    if (key == "texture") {
        if (std::string(value.name()) != "string") return "texture needs a string";
        s.texture = value.child_value();
        return {};
    }
    if (key == "additive") {
        const std::string type = value.name();
        if (type != "true" && type != "false") return "additive needs <true/> or <false/>";
        s.additive = type == "true";
        return {};
    }
    return {};  // not one of ours: ignored
}

std::string parseDefinition(const pugi::xml_document& doc, PS& s) {
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return "no <plist><dict> in it";
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (std::string(node.name()) != "key")
            return "expected <key>, found <" + std::string(node.name()) + ">";
        const pugi::xml_node value = node.next_sibling();
        if (!value) return std::string("key ") + node.child_value() + " has no value";
        if (auto error = applyKey(s, node.child_value(), value); !error.empty()) return error;
        node = value;
    }
    return {};
}

}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::fromFile(const std::string& file) {
    const std::string path = isInstalled() ? get().assetPath(file) : file;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    std::string error = parsed ? std::string() : parsed.description();
    PS settings;
    if (error.empty()) error = parseDefinition(doc, settings);
    if (!error.empty()) {
        logLine("cannot load particles " + file + ": " + error);
        PS empty;
        empty.maxParticles = 0;
        auto system = std::make_unique<ParticleSystem>(empty);
        system->stop();
        return system;
    }
    return std::make_unique<ParticleSystem>(settings);
}

}  // namespace engine
