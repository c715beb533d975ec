// BloquesFilas.h — room for blocks written through from their start, such
// as a column of a grid or results table holding a slot for each of a
// million rows.
#pragma once

#include <cstddef>

namespace orv {

// A block of many megabytes starts on a large page of the system and asks
// for its whole large pages, where the system has them: its first writes
// then fault once for each 2 MB instead of once for each 4 kB page.  A
// smaller block is ordinary room.  std::bad_alloc when there is none;
// LibereBloque gives it back with the same size.
void* ReserveBloque(std::size_t bytes);
void LibereBloque(void* bloque, std::size_t bytes) noexcept;

}  // namespace orv
