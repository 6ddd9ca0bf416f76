#pragma once

class QGuiApplication;
class TForm1;

// The desktop session's save request (a logout, which may yet be cancelled,
// or a mere checkpoint): the main window's state is written as its closing
// writes it, with the same errors, and the clock keeps running.
void SaveForSession(TForm1 &form);

// Answers the application's save requests with SaveForSession for form.
void SaveWhenTheSessionAsks(QGuiApplication &application, TForm1 &form);
