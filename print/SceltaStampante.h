#pragma once

class QPrinter;

// The printer dialog: the program shows the system's, tests answer it themselves.
class SceltaStampante {
public:
    virtual ~SceltaStampante() = default;
    // The print dialog on `stampante`; false when the user cancels it.
    virtual bool scegliStampante(QPrinter &stampante) = 0;
};

// The system print dialog, over the active window.
class SceltaStampanteQt : public SceltaStampante {
public:
    bool scegliStampante(QPrinter &stampante) override;
};
