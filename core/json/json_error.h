#pragma once
#include <stdexcept>
#include <string>

namespace tallowen {

// A JSON text that does not parse, or a value that is not what a reader expects.
// path() names where the value sits ("tasks[3].dueDate", empty for the root or for a parse failure);
// reason() says what was wrong ("expected a string, got number"). what() joins the two.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);

    const std::string& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

}  // namespace tallowen
