/*
 * Builds a JsonError's message; an empty path leaves the reason alone.
 */
#include "core/json/json_error.h"

#include <utility>

namespace tallowen {
namespace {

std::string joined(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}

}  // namespace

// The base is initialised first, so joined() reads both strings before they are moved.
JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(joined(path, reason)), path_(std::move(path)), reason_(std::move(reason)) {}

}  // namespace tallowen
