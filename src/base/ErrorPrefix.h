#pragma once

#include "base/Exception.h"

#include <new>
#include <string>

// Runs the operation and puts the prefix in front of any failure's message, keeping
// the failure's kind.
template <typename Operation> void WithErrorPrefix(const std::string& prefix, Operation operation) {
    try {
        operation();
    } catch (const EFileError& error) {
        throw EFileError(prefix + error.Message());
    } catch (const EConvertError& error) {
        throw EConvertError(prefix + error.Message());
    } catch (const ERangeError& error) {
        throw ERangeError(prefix + error.Message());
    } catch (const Exception& error) {
        throw Exception(prefix + error.Message());
    } catch (const std::bad_alloc&) {
        throw Exception(prefix + "Out of memory");
    }
}
