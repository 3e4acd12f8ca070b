#pragma once
// The shown/hidden switch of one docking pane, as the shared objects of the Trade, Pending
// Order, Net Trade and journal panes keep it: the value last written, true from creation.
// Writing it shows or closes the pane and sets its view command's check marks.

namespace marvane {

class Terminal;

class PaneSwitch
{
public:
    // paneId 0: a switch that only keeps its value.
    explicit PaneSwitch(Terminal &terminal, int paneId = 0) : m_terminal(terminal), m_paneId(paneId) {}
    virtual ~PaneSwitch() = default;
    PaneSwitch(const PaneSwitch &) = delete;
    PaneSwitch &operator=(const PaneSwitch &) = delete;

    bool Displayed() const { return m_displayed; }
    virtual void setDisplayed(bool value);

protected:
    Terminal &terminal() const { return m_terminal; }

private:
    Terminal &m_terminal;
    int m_paneId;
    bool m_displayed = true;
};

} // namespace marvane
