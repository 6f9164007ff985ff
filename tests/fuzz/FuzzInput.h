// Splitting one fuzz input into the arguments of the function under test.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace korva::fuzz {

/// Reads a fuzz input from the front: single bytes for small choices, then the rest.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size) {}

    /// The next byte, 0 once the input is used up.
    std::uint8_t byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    QByteArray rest() {
        const QByteArray taken(reinterpret_cast<const char*>(m_data + m_offset),
                               static_cast<qsizetype>(m_size - m_offset));
        m_offset = m_size;
        return taken;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

/// Stops the run as a finding when a property the code promises does not hold.
inline void require(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace korva::fuzz
