# Precompiled toolkit headers for the program's libraries (ORV_PCH, on by
# default): two shared headers, one for the libraries without widgets and
# one for those with, compiled once and reused by every static library
# under src/.  Flags and warnings stay as they are; a library whose flags do
# not fit a shared header simply reads the headers as text.

set(ORV_PCH_NUCLEO
  <QByteArray> <QChar> <QDate> <QDir> <QFile> <QFileInfo> <QHash> <QLocale>
  <QRegularExpression> <QString> <QStringList> <QVariant> <QVector>
  <QColor> <QFont> <QFontMetricsF> <QImage> <QPainter>)
set(ORV_PCH_VENTANAS
  ${ORV_PCH_NUCLEO}
  <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QFrame>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit>
  <QPushButton> <QRadioButton> <QScrollBar> <QStyle> <QTimer> <QVBoxLayout>
  <QWidget>)

# Whether the usage requirements of `objetivo` (its own link libraries and
# what they pass on publicly) bring the target `buscado`.
function(orv_alcanza objetivo buscado resultado)
  get_target_property(directos ${objetivo} LINK_LIBRARIES)
  get_target_property(interfaz ${objetivo} INTERFACE_LINK_LIBRARIES)
  set(pendientes)
  foreach(e ${directos} ${interfaz})
    if(TARGET ${e})
      list(APPEND pendientes ${e})
    endif()
  endforeach()
  set(vistos)
  set(alcanza OFF)
  while(pendientes)
    list(POP_FRONT pendientes t)
    if(t IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${t})
    get_target_property(real ${t} ALIASED_TARGET)
    if(t STREQUAL buscado OR real STREQUAL buscado)
      set(alcanza ON)
      break()
    endif()
    get_target_property(publicos ${t} INTERFACE_LINK_LIBRARIES)
    foreach(e ${publicos})
      if(TARGET ${e})
        list(APPEND pendientes ${e})
      endif()
    endforeach()
  endwhile()
  set(${resultado} ${alcanza} PARENT_SCOPE)
endfunction()

function(orv_encabezados_precompilados)
  set(vacio ${CMAKE_BINARY_DIR}/orv_pch_vacio.cpp)
  file(CONFIGURE OUTPUT ${vacio} CONTENT "// Only carries the shared precompiled headers.\n")
  add_library(orv_pch_nucleo STATIC ${vacio})
  target_link_libraries(orv_pch_nucleo PRIVATE Qt6::Core Qt6::Gui)
  target_precompile_headers(orv_pch_nucleo PRIVATE ${ORV_PCH_NUCLEO})
  add_library(orv_pch_ventanas STATIC ${vacio})
  target_link_libraries(orv_pch_ventanas PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(orv_pch_ventanas PRIVATE ${ORV_PCH_VENTANAS})
  set(bibliotecas)
  get_property(carpetas DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(c ${carpetas})
    if(c MATCHES "^${CMAKE_SOURCE_DIR}/src/")
      orv_objetivos_de(de_c ${c} STATIC_LIBRARY)
      list(APPEND bibliotecas ${de_c})
    endif()
  endforeach()
  foreach(b ${bibliotecas})
    orv_alcanza(${b} Qt6::Widgets ventanas)
    orv_alcanza(${b} Qt6::Gui grafica)
    if(ventanas)
      target_precompile_headers(${b} REUSE_FROM orv_pch_ventanas)
    elseif(grafica)
      target_precompile_headers(${b} REUSE_FROM orv_pch_nucleo)
    endif()
  endforeach()
endfunction()
