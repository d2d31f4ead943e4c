#pragma once
// Particle systems: an explosion preset with settable properties, and
// systems loaded from a definition file (an XML property list; its keys are
// documented in particles.cpp beside the loader). Particles are moved by a
// scheduled update, so a recursive stop freezes them. Once emitted, a
// particle keeps its place in design points: moving the emitter leaves a
// trail (the shower's spray).

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

struct ParticleSettings {
    int maxParticles = 0;
    double emitSeconds = -1;  // how long it emits after a restart; -1 for ever
    float emissionRate = 0;   // particles per second; 0 means maxParticles / life
    float angle = 0;          // degrees, counter-clockwise from +x
    float angleVariance = 0;
    float speed = 0;  // points per second
    float speedVariance = 0;
    float life = 1;  // seconds; a particle's life is clamped at 0
    float lifeVariance = 0;
    float startSize = 10;  // points
    float startSizeVariance = 0;
    float endSize = -1;  // -1: the same as the start size
    float endSizeVariance = 0;
    float startSpin = 0;  // degrees
    float startSpinVariance = 0;
    float endSpin = 0;
    float endSpinVariance = 0;
    Vec2 gravity;  // points per second squared
    float radialAccel = 0;
    float radialAccelVariance = 0;
    float tangentialAccel = 0;
    float tangentialAccelVariance = 0;
    Vec2 positionVariance;
    Color4F startColor;  // 0..1, clamped
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F endColor;
    Color4F endColorVariance{0, 0, 0, 0};
    std::string texture;  // picture file of one particle
    bool additive = false;
};

// All particles leave one point within 0.1 s and fly out in every
// direction: no gravity, speed 70 +- 40, no radial or tangential
// acceleration, life variance 2 s, start-size variance 10, colour variance
// (0.5, 0.5, 0.5, 0) on start and end colours.
ParticleSettings explosionPreset(int maxParticles);

class ParticleSystem : public Node {
public:
    explicit ParticleSystem(ParticleSettings settings);
    ~ParticleSystem() override;
    static std::unique_ptr<ParticleSystem> explosion(int maxParticles);
    // A missing or malformed file is logged and gives an empty system.
    static std::unique_ptr<ParticleSystem> fromFile(const std::string& file);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    void setTexture(const std::string& file);
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void restart();  // clears the particles alive and emits afresh
    void stop();     // stops emitting; particles alive fly on
    // Between a restart and a stop (a timed emission may already be over).
    bool isActive() const { return active_; }
    int particleCount() const;

    void draw(Renderer& renderer, const Affine& toDesign) const override;
    std::string picture() const override { return settings_.texture; }
    void forEachPicture(
        const std::function<void(const std::shared_ptr<Texture>&)>& visit) const override {
        if (texture_) visit(texture_);
    }
    const char* kind() const override { return "particles"; }

private:
    struct Particle;
    void step(double dt);

    ParticleSettings settings_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace engine
