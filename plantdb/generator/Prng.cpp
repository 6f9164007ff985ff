/*
 * Produces repeatable random numbers with 64-bit integer arithmetic. A seed is spread over four
 * state words, next() advances them, and the other draws are derived from next(), so the order of
 * calls decides the values that follow.
 */
#include "plantdb/generator/Prng.h"

namespace korva::plantdb {

namespace {

quint64 splitMix64(quint64& state) {
    quint64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 rotateLeft(quint64 value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

} // namespace

Prng::Prng(quint64 seed) {
    // The seed parameter is a local copy that splitMix64() advances, so the four words differ.
    for (auto& word : m_state)
        word = splitMix64(seed);
}

Prng Prng::forStream(quint64 seed, quint64 stream, quint64 subStream) {
    quint64 mixer = seed;
    const quint64 a = splitMix64(mixer) ^ (stream * 0xD1B54A32D192ED03ULL);
    quint64 mixer2 = a;
    const quint64 b = splitMix64(mixer2) ^ (subStream * 0x8CB92BA72F3D8DD7ULL);
    return Prng(b);
}

quint64 Prng::next() {
    // The result is taken from the state before it is advanced.
    const quint64 result = rotateLeft(m_state[1] * 5, 7) * 9;
    const quint64 t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotateLeft(m_state[3], 45);
    return result;
}

qint64 Prng::between(qint64 low, qint64 high) {
    const quint64 range = static_cast<quint64>(high - low) + 1;
    if (range == 0) // the full 64-bit range
        return static_cast<qint64>(next());
    // Rejection keeps every value equally likely.
    const quint64 limit = (~quint64{0} / range) * range;
    quint64 draw = next();
    while (draw >= limit)
        draw = next();
    return low + static_cast<qint64>(draw % range);
}

double Prng::unit() {
    // The top 53 bits fit a double exactly, so the result cannot round up to 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

bool Prng::chance(double probability) {
    return unit() < probability;
}

int Prng::weighted(std::span<const int> weights) {
    qint64 total = 0;
    for (int weight : weights)
        total += weight;
    qint64 pick = between(0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 40, 15 and 20, a pick of 40 becomes 0 and then -15, giving index 1.
        pick -= weights[i];
        if (pick < 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

} // namespace korva::plantdb
