// EstadoExcel.cpp — the options hand-over of the two spreadsheet exports.
#include "EstadoExcel.h"

namespace orv {

EstadoExcel& Excel() {
    static EstadoExcel e;
    return e;
}

}  // namespace orv
