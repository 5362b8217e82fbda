#pragma once
// The one error type of the program: what() is the message the user sees.

#include <stdexcept>
#include <string>

namespace cuemender {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cuemender
