#pragma once

// When a control's window counts as created, mapped onto Qt: CreateWnd runs
// when the control first needs its window (its first Show event, or
// HandleNeeded), and again when the window would be re-created
// (RecreateWnd). A Qt widget needs no native window for any of this, so the
// "handle" is only the record that creation has run.
class WindowCreation
{
public:
    virtual ~WindowCreation() = default;

    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded()
    {
        if (FHandleAllocated)
            return;
        FHandleAllocated = true;
        CreateWnd();
    }
    void RecreateWnd()
    {
        if (FHandleAllocated)
            CreateWnd();
    }

protected:
    // The window has just been created.
    virtual void CreateWnd() = 0;

private:
    bool FHandleAllocated = false;
};
