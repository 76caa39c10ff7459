#pragma once

#include <QPrinter>
#include <QtOpenGL/QOpenGLBuffer>
#include <qwidget.h>
