// NumerosEnFormaC.cpp — the C form of numbers, held for code we do not own.
#include "NumerosEnFormaC.h"

namespace orv {

NumerosEnFormaC::NumerosEnFormaC() {
    // The thread's present locale with only its numeric part changed.
    const locale_t actual = uselocale(locale_t(0));
    const locale_t copia = duplocale(actual);
    if (copia == locale_t(0)) return;
    nuevo_ = newlocale(LC_NUMERIC_MASK, "C", copia);
    if (nuevo_ == locale_t(0)) {
        freelocale(copia);
        return;
    }
    anterior_ = uselocale(nuevo_);
}

NumerosEnFormaC::~NumerosEnFormaC() {
    if (nuevo_ == locale_t(0)) return;
    uselocale(anterior_);
    freelocale(nuevo_);
}

}  // namespace orv
