// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A listener's place in a source's list, given up when the connection is destroyed (or moved
// over). A listener that keeps its connections as its last members is off every list before the
// rest of it goes.

#include <functional>
#include <utility>

namespace cuemender {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (auto disconnect = std::exchange(disconnect_, nullptr))
            disconnect();
    }

private:
    std::function<void()> disconnect_;
};

}  // namespace cuemender
