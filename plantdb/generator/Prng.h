// A seeded pseudo-random generator whose output is the same on every machine.
#pragma once

#include <QtGlobal>

#include <array>
#include <span>

namespace korva::plantdb {

/// xoshiro256** seeded through splitmix64. Every derived draw is written out here, so the
/// sequence never depends on a standard library's distributions.
class Prng {
public:
    explicit Prng(quint64 seed);
    /// A generator for one sub-stream, independent of the others for practical purposes.
    static Prng forStream(quint64 seed, quint64 stream, quint64 subStream = 0);

    quint64 next();
    /// A whole number in [low, high], both included; low <= high.
    qint64 between(qint64 low, qint64 high);
    /// A number in [0, 1).
    double unit();
    /// True with the given probability.
    bool chance(double probability);
    /// An index into a list of relative weights (which must not all be zero).
    int weighted(std::span<const int> weights);

private:
    std::array<quint64, 4> m_state;
};

} // namespace korva::plantdb
