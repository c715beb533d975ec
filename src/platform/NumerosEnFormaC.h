// NumerosEnFormaC.h — the C form of numbers for code we do not own.
//
// The program reads and writes its own numbers without the C library's
// locale (std::from_chars / std::to_chars, QLocale::c()).  A library that
// formats numbers through the C library's printf (libxlsxwriter writes
// column widths, row heights, margins and cell values so) follows the
// locale the user's desktop set: "8,7109375" under a decimal comma, which
// no reader takes.  While a NumerosEnFormaC lives, the calling thread's
// numeric locale is "C" (uselocale, other categories kept); when it ends,
// the thread's locale is the one it had before.  Other threads are never
// touched.  Every writer that calls such a library holds one for the whole
// write, from the library's first call to its last.
#pragma once

#include <locale.h>

namespace orv {

class NumerosEnFormaC {
public:
    NumerosEnFormaC();
    ~NumerosEnFormaC();
    NumerosEnFormaC(const NumerosEnFormaC&) = delete;
    NumerosEnFormaC& operator=(const NumerosEnFormaC&) = delete;

    // False when the C form could not be set (no memory for the locale
    // object): the caller then refuses to write rather than write wrong.
    bool Puesta() const { return nuevo_ != locale_t(0); }

private:
    locale_t nuevo_ = locale_t(0);
    locale_t anterior_ = locale_t(0);
};

}  // namespace orv
