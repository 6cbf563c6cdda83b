#pragma once

#include <QByteArray>

#include <vector>

// The program `argomenti[0]` run with its arguments to its end, its output thrown away; false
// when it could not be started or did not end with 0.
bool EseguiProcesso(const std::vector<QByteArray> &argomenti);
