#pragma once

#include <cmath>
#include <limits>
#include <optional>

// An optional number in the size of a double: NaN stands for "absent", which
// costs nothing because pushed numbers are always finite. Reads like
// std::optional<double>.
class OptionalDouble {
public:
    OptionalDouble() = default;
    OptionalDouble(std::nullopt_t) {}
    OptionalDouble(double value) : m_value(value) {}
    OptionalDouble(const std::optional<double> &value) : m_value(value ? *value : absent()) {}

    bool has_value() const { return !std::isnan(m_value); }
    explicit operator bool() const { return has_value(); }
    double operator*() const { return m_value; }
    double value_or(double fallback) const { return has_value() ? m_value : fallback; }
    std::optional<double> toOptional() const { return has_value() ? std::optional<double>(m_value) : std::nullopt; }

    friend bool operator==(const OptionalDouble &a, const OptionalDouble &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_value == b.m_value);
    }

private:
    static constexpr double absent() { return std::numeric_limits<double>::quiet_NaN(); }
    double m_value = absent();
};
