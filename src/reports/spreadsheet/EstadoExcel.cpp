#include "EstadoExcel.h"

namespace orv {

EstadoExcel& Excel() {
    static EstadoExcel e;
    return e;
}

}  // namespace orv
