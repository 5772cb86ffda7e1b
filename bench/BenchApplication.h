// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <string>

// The Qt application a measured child runs the windows in: started in the
// catalogue's folder (when one is named), as the program is, and with every
// message box answered at once, as none may wait for a person here.
class BenchApplication
{
public:
    explicit BenchApplication(const std::string &catalogueFolder = {});

private:
    int m_argc = 1;
    char m_name[15] = "tarmelon_bench";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};
