#pragma once
// The shown/hidden switch of one docking pane, as the shared objects of the Trade, Pending
// Order, Net Trade and journal panes keep it: the value last written, true from creation.

namespace marvane {

class Terminal;

class PaneSwitch
{
public:
    explicit PaneSwitch(Terminal &terminal) : m_terminal(terminal) {}
    virtual ~PaneSwitch() = default;
    PaneSwitch(const PaneSwitch &) = delete;
    PaneSwitch &operator=(const PaneSwitch &) = delete;

    bool Displayed() const { return m_displayed; }
    virtual void setDisplayed(bool value) { m_displayed = value; }

protected:
    Terminal &terminal() const { return m_terminal; }

private:
    Terminal &m_terminal;
    bool m_displayed = true;
};

} // namespace marvane
