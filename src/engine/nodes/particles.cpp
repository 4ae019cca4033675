/*
 * Runs a particle emitter from its settings to its draw command. create() finds and reads a
 * particle list, and initWithDictionary() takes over its values, finds a texture and restarts the
 * system. Each update() first emits through addParticle(), then ages and moves the live particles;
 * draw() turns them into one list of quads placed by particlePositions(). Random values come from
 * a generator of the system's own, seeded in init(), so the order of the draws is part of the
 * result: adding or moving one changes the particles that follow.
 */
#include "engine/nodes/particles.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/base64.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// gzip or zlib data, inflated; nothing for corrupt data or past the limit.
std::optional<std::string> inflateAny(std::string_view in, size_t limit = 64u << 20) {
    z_stream zs{};
    // 15 is zlib's largest window, so data packed with any smaller window can be read too.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // 32: detect gzip or zlib
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, sizeof buf - zs.avail_out);
        // Checked after each chunk, so the output passes the limit by at most one buffer before
        // the data is refused. This bounds the memory a small but highly packed input can take.
        if (out.size() > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        // All input is used and the buffer still has room, so nothing more can come although the
        // end was not reached. A full buffer is different: zlib may hold more output, and the loop
        // goes on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // truncated
            break;
        }
    }
    // Failures leave the loop by break, not return, so the zlib state is released on these paths
    // too.
    inflateEnd(&zs);
    // Only a stream read to its end counts; output gathered before an error is thrown away.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// The stream of system number `index` under the engine seed: a 64-bit mix,
// so neighbouring indices give unrelated streams.
uint32_t mixSeed(uint32_t seed, uint64_t index) {
    // The seed fills the upper half and the index enters from below. The steps that follow are
    // reversible on 64 bits, so under one seed two indices stay different until the final fold to
    // 32 bits.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ (index + 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

// NaN and infinity become 0, since a single one would spread through the sums into the particles'
// positions and colours.
float num(const ValueMap& d, const char* key) {
    float v = d.at(key).asFloat();
    return std::isfinite(v) ? v : 0.0f;
}

// The slash stays, so a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// A missing or unreadable list still gives a node, just one without particles; null means the node
// itself could not be made.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* p = createAuto<ParticleSystem>();
    if (!p) return nullptr;
    Engine* e = Engine::current();
    std::string full = e ? e->files().fullPathFor(plistFile) : std::string();
    if (full.empty()) {
        ENG_LOGW("particles", "particle file %s not found: the system is empty", plistFile.c_str());
        return p;
    }
    ValueMap dict = e->files().readValueMap(full);  // logs a corrupt file
    if (dict.empty()) return p;
    // The directory comes from the path as the caller gave it, not from the resolved one, so the
    // texture beside the list is looked up in the same way as the list was.
    p->initWithDictionary(dict, directoryOf(plistFile), plistFile);
    return p;
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dict,
                                                     const std::string& nameForLog) {
    ParticleSystem* p = createAuto<ParticleSystem>();
    if (p) p->initWithDictionary(dict, "", nameForLog);
    return p;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    ParticleSystem* p = createAuto<ParticleSystem>();
    if (p) p->setTotalParticles(count);
    return p;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    Engine* e = Engine::current();
    // Each system takes the next index, so the order in which systems are made decides their
    // streams. Without an engine both values are 0 and such systems all share one stream.
    uint64_t index = e ? e->takeParticleSystemIndex() : 0;
    seed_ = mixSeed(e ? e->seed() : 0, index);
    rng_.seed(seed_);
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();  // paused until the system enters the stage
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    total_ = std::max(0, n);
    // Lowering the count drops surplus particles at once, from the end of the list; raising it
    // adds none, as that is left to update().
    if (particles_.size() > static_cast<size_t>(total_))
        particles_.resize(static_cast<size_t>(total_));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory,
                                        const std::string& nameForLog) {
    int total = d.at("maxParticles").asInt();
    // Tested before any field is written, so a refused dictionary leaves the system as it was.
    if (total <= 0) {
        ENG_LOGW("particles", "%s: no \"maxParticles\": the system is empty", nameForLog.c_str());
        return false;
    }
    setTotalParticles(total);
    duration_ = num(d, "duration");
    // Any value other than 1 means gravity mode.
    emitterType_ = d.at("emitterType").asInt() == 1 ? EmitterType::Radius : EmitterType::Gravity;
    angle_ = num(d, "angle");
    angleVar_ = num(d, "angleVariance");
    speed_ = num(d, "speed");
    speedVar_ = num(d, "speedVariance");
    life_ = std::max(0.0f, num(d, "particleLifespan"));
    lifeVar_ = num(d, "particleLifespanVariance");
    gravity_ = {num(d, "gravityx"), num(d, "gravityy")};
    radialAccel_ = num(d, "radialAcceleration");
    radialAccelVar_ = num(d, "radialAccelVariance");
    tangentialAccel_ = num(d, "tangentialAcceleration");
    tangentialAccelVar_ = num(d, "tangentialAccelVariance");
    startSize_ = num(d, "startParticleSize");
    startSizeVar_ = num(d, "startParticleSizeVariance");
    endSize_ = num(d, "finishParticleSize");
    endSizeVar_ = num(d, "finishParticleSizeVariance");
    startSpin_ = num(d, "rotationStart");
    startSpinVar_ = num(d, "rotationStartVariance");
    endSpin_ = num(d, "rotationEnd");
    endSpinVar_ = num(d, "rotationEndVariance");
    startColor_ = {num(d, "startColorRed"), num(d, "startColorGreen"), num(d, "startColorBlue"),
                   num(d, "startColorAlpha")};
    startColorVar_ = {num(d, "startColorVarianceRed"), num(d, "startColorVarianceGreen"),
                      num(d, "startColorVarianceBlue"), num(d, "startColorVarianceAlpha")};
    endColor_ = {num(d, "finishColorRed"), num(d, "finishColorGreen"), num(d, "finishColorBlue"),
                 num(d, "finishColorAlpha")};
    endColorVar_ = {num(d, "finishColorVarianceRed"), num(d, "finishColorVarianceGreen"),
                    num(d, "finishColorVarianceBlue"), num(d, "finishColorVarianceAlpha")};
    sourcePosition_ = {num(d, "sourcePositionx"), num(d, "sourcePositiony")};
    posVar_ = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    // In radius mode a particle goes from the maximum radius to the minimum one, so it moves
    // inwards when the maximum is the larger.
    startRadius_ = num(d, "maxRadius");
    startRadiusVar_ = num(d, "maxRadiusVariance");
    endRadius_ = num(d, "minRadius");
    endRadiusVar_ = num(d, "minRadiusVariance");
    rotatePerSecond_ = num(d, "rotatePerSecond");
    rotatePerSecondVar_ = num(d, "rotatePerSecondVariance");
    if (d.contains("blendFuncSource") || d.contains("blendFuncDestination")) {
        blend_ = {static_cast<uint32_t>(d.at("blendFuncSource").asInt()),
                  static_cast<uint32_t>(d.at("blendFuncDestination").asInt())};
    }
    // Emission keeps the system full: one particle per life span / count.
    emissionRate_ = life_ > 0 ? static_cast<float>(total_) / life_ : 0.0f;

    // The texture: the named file (beside the list first), else the picture
    // embedded as base64 of gzip'd bytes.
    Engine* e = Engine::current();
    std::string name = d.at("textureFileName").str();
    if (e && !name.empty()) {
        std::string beside = directory + name;
        // For "fx/fire.plist" naming "spark.png", "fx/spark.png" is tried first and then
        // "spark.png". If neither exists the embedded picture gets its turn.
        std::string path = e->files().exists(beside) ? beside : name;
        if (e->files().exists(path)) texture_ = e->textures().addImage(path);
    }
    if (!texture_ && e) {
        const std::string& data = d.at("textureImageData").str();
        if (!data.empty()) {
            auto packed = base64::decode(data);
            auto bytes = packed ? inflateAny(*packed) : std::nullopt;
            Image image;
            if (bytes && image.initWithBytes(*bytes, nameForLog)) {
                // nameForLog is more than log text here: two lists without a texture name that
                // share it ask the store for the same key.
                std::string key = name.empty() ? "particle:" + nameForLog : name;
                texture_ = e->textures().addImage(image, key);
            } else if (!bytes) {
                // Reports only a failed unpacking. Bytes that unpack but are no picture leave the
                // texture null and end in the warning below.
                ENG_LOGW("particles", "%s: \"textureImageData\" is not base64 of gzip'd data",
                         nameForLog.c_str());
            }
        }
    }
    // Premultiplied pixels already contain their alpha, so a blend that multiplies by it again
    // would darken soft edges. A source factor given in the list takes precedence.
    if (!texture_)
        ENG_LOGW("particles", "%s: no texture: particles are drawn untextured", nameForLog.c_str());
    else if (!d.contains("blendFuncSource") && texture_->hasPremultipliedAlpha())
        blend_ = BlendFunc::alphaPremultiplied();
    // Comes last because it reads the new particle count, and it clears particles made under
    // earlier settings.
    resetSystem();
    return true;
}

// The generator is not seeded again, so a restarted system continues its random stream and does
// not replay the first run.
void ParticleSystem::resetSystem() {
    active_ = total_ > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only. Live particles play out in update(), which may then remove the node.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Spreads a 32-bit draw over -1 to 1: 0 gives -1, and 2147483648, the middle, gives 0. The sum is
// done in double because float cannot hold all 32 bits.
float ParticleSystem::random11() {
    // Our own mapping of raw draws, as for eng::Random.
    return static_cast<float>(static_cast<double>(rng_()) * (2.0 / 4294967296.0) - 1.0);
}

// The reference point for particles that stay behind: world space when free, the parent's space
// when relative. Grouped particles move with the node, so they need none and get zero.
Vec2 ParticleSystem::emitterPosition() const {
    if (positionType_ == PositionType::Free) return convertToWorldSpace({0, 0});
    if (positionType_ == PositionType::Relative) return position();
    return {};
}

// The values are drawn inside braced lists, which C++ evaluates from left to right. Ordinary call
// arguments have no fixed order, so rewriting them that way could change the particles between
// compilers.
void ParticleSystem::addParticle() {
    Particle p;
    // A life span of 2 with a variance of 0.5 gives 1.5 to 2.5 seconds. A result of 0 is allowed:
    // the particle is removed in the same update() that made it.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.position = sourcePosition_ + Vec2{posVar_.x * random11(), posVar_.y * random11()};
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Color4F start{clamp01(startColor_.r + startColorVar_.r * random11()),
                  clamp01(startColor_.g + startColorVar_.g * random11()),
                  clamp01(startColor_.b + startColorVar_.b * random11()),
                  clamp01(startColor_.a + startColorVar_.a * random11())};
    Color4F end{clamp01(endColor_.r + endColorVar_.r * random11()),
                clamp01(endColor_.g + endColorVar_.g * random11()),
                clamp01(endColor_.b + endColorVar_.b * random11()),
                clamp01(endColor_.a + endColorVar_.a * random11())};
    p.color = start;
    // Stands in for a life of 0 so that the divisions below stay finite.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    // Changes are stored per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // A finishing size of -1 keeps the start size.
    if (endSize_ != -1) {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * random11();
    float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    // Kept with the particle so that particlePositions() can later tell how far the emitter has
    // moved since.
    p.startPosition = emitterPosition();
    // Settings are in degrees, the maths in radians. Angles run anticlockwise from the x axis, so
    // 90 sends a gravity particle straight up.
    float a = (angle_ + angleVar_ * random11()) * kPi / 180.0f;
    if (emitterType_ == EmitterType::Gravity) {
        float s = speed_ + speedVar_ * random11();
        p.direction = Vec2{std::cos(a), std::sin(a)} * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * random11();
        float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        // In radius mode update() computes the position from angle and radius, replacing the
        // source position set above before it is ever drawn.
        p.angle = a;
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kPi / 180.0f;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    if (active_ && emissionRate_ > 0) {
        // Seconds per particle, despite the name. 100 particles with a life of 2 give 50 a second,
        // or 0.02 each; a step of 0.05 then emits two and carries about 0.01 over.
        float rate = 1.0f / emissionRate_;
        // Time is saved up only while there is room, otherwise a full system would release a burst
        // as soon as particles died.
        if (particles_.size() < static_cast<size_t>(total_)) emitCounter_ += dt;
        while (particles_.size() < static_cast<size_t>(total_) && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // The endless setting is tested first, because it is a marker and not a length to compare
        // with.
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle gets its step too.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (emitterType_ == EmitterType::Gravity) {
            // Radial points from the node's origin to the particle; tangential is the same
            // direction turned a quarter anticlockwise, (1, 0) becoming (0, 1).
            Vec2 radial = p.position.normalized();
            Vec2 tangential{-radial.y, radial.x};
            radial *= p.radialAccel;
            tangential *= p.tangentialAccel;
            // Velocity is updated before position, so the acceleration of this step already counts
            // in the move below.
            p.direction += (radial + tangential + gravity_) * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // With the minus signs, angle 0 lies to the left of the origin, at (-radius, 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        // Colours may drift slightly outside 0 to 1 here, as a step can be longer than the life
        // left; draw() clamps them.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Must stay the last step: the parent may hold the last reference, so no member may be touched
    // after the removal.
    if (!active_ && particles_.empty() && autoRemove_ && parent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    Vec2 now = emitterPosition();
    for (const auto& p : particles_) {
        Vec2 pos = p.position;
        // Free and relative particles stay where they were emitted while the
        // emitter moves on.
        if (positionType_ != PositionType::Grouped) pos = pos - (now - p.startPosition);
        out.push_back(pos);
    }
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const Affine& transform) {
    if (particles_.empty()) return;
    RenderCommand c;
    fillCommand(c, CommandKind::QuadList, transform);
    c.blend = blend_;
    if (texture_) {
        c.textureId = texture_->id();
        c.textureFlippedY = texture_->flippedY();
        c.textureRect = {{0, 0}, texture_->contentSize()};
    }
    auto positions = particlePositions();
    c.vertices.reserve(particles_.size() * 4);
    Rect bounds;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        auto b = [](float v) {
            // Clamping comes before the conversion, since a value past 255 would wrap round in a
            // byte. 0.5 becomes 127.5 and rounds to 128.
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        // Only the alpha is combined with the command's colour, so fading the node fades its
        // particles while their own tints stay.
        Color4B col{b(p.color.r), b(p.color.g), b(p.color.b),
                    static_cast<uint8_t>(b(p.color.a) * c.color.a / 255)};
        float h = p.size / 2;
        Affine r = Affine::translation(positions[i].x, positions[i].y) *
                   Affine::rotationClockwise(p.rotation);
        // The corners lie around zero, so a particle turns about its own centre. Their order is
        // bottom left, bottom right, top left, top right, and the texture coordinates below follow
        // it with v counted downwards.
        Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int k = 0; k < 4; ++k) c.vertices.push_back({r.apply(corners[k]), uv[k], col});
        Rect q{positions[i].x - h, positions[i].y - h, p.size, p.size};
        // The first square starts the bounds; joining it to the empty rectangle could pull the
        // node's origin into them.
        bounds = i == 0 ? q : bounds.unionWithRect(q);
    }
    c.rect = bounds;
    renderer.emit(std::move(c));
}

}  // namespace eng
