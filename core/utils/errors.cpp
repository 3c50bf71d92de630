/*
 * Describes a stored exception by rethrowing it inside a local try block, where its type and text
 * can be read. Null is answered first, because rethrowing a null pointer is undefined.
 */
#include "core/utils/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tallowen {

namespace {

QString demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; a name it cannot
    // decode is returned as given.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

}  // namespace

QString describeError(const std::exception_ptr& error) {
    if (!error) return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString describeErrorWithType(const std::exception_ptr& error) {
    if (!error) return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return demangle(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        // A thrown value outside std::exception still has a type: a thrown int gives "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? demangle(type->name()) : QStringLiteral("unknown error");
    }
}

}  // namespace tallowen
