#pragma once
// Identifiers of the main window's command interface. Commands, docking panes, menu popups,
// context menus, status-bar panes and the toolbars' bar share one numbering; the ribbon's
// tabs and groups have numbers of their own.

namespace marvane::shellid {

// Docking panes.
inline constexpr int MarketWatchPane = 100000;
inline constexpr int EntryOrderPane = 100001;
inline constexpr int NewPositionPane = 100002;
inline constexpr int AccountsPane = 100004;
inline constexpr int TradePane = 100005;
inline constexpr int NetTradePane = 100037;
inline constexpr int JournalPane = 100038;
inline constexpr int AlertsPane = 100039; // never created
inline constexpr int PendingPane = 100044;
inline constexpr int ClosePositionPane = 100048;

// Menu popups and context menus.
inline constexpr int FileMenu = 100014;
inline constexpr int ViewMenu = 100015;
inline constexpr int HelpMenu = 100016;
inline constexpr int AccountsPopup = 100017;
inline constexpr int TradePopup = 100030;
inline constexpr int JournalPopup = 100045;
inline constexpr int PendingPopup = 100058;

// Bar identifier of both toolbars.
inline constexpr int ToolbarBar = 100028;

// Status-bar panes.
inline constexpr int MessageStatus = 100021;
inline constexpr int ServerTimeStatus = 100024;
inline constexpr int WaitingStatus = 100025;
inline constexpr int ConnectionStatus = 100026;

// Commands the shell itself refers to.
inline constexpr int SaveAs = 100006;
inline constexpr int Exit = 100008;
inline constexpr int HelpTopics = 100009;
inline constexpr int About = 100010;
inline constexpr int ShowAccounts = 100011;
inline constexpr int ShowNewPosition = 100013;
inline constexpr int Login = 100018;
inline constexpr int Logout = 100019;
inline constexpr int ResetInterface = 100027;
inline constexpr int AddAccount = 100029;
inline constexpr int LoginAll = 100032;
inline constexpr int LogoutAll = 100033;
inline constexpr int ShowEntryOrder = 100036;
inline constexpr int ShowJournal = 100042;
inline constexpr int ShowTrade = 100043;
inline constexpr int RefreshAccounts = 100047;
inline constexpr int ShowClosePosition = 100054;
inline constexpr int ShowNetTrade = 100061;
inline constexpr int ShowPending = 100062;
inline constexpr int ShowMarketWatch = 100063;
inline constexpr int ExitSystem = 100066;
inline constexpr int TradePanel = 100076;
inline constexpr int SimpleInterface = 100077;
inline constexpr int ProInterface = 100078;

// Ribbon.
inline constexpr int HelpTab = 13203;
inline constexpr int AdministrationGroup = 13252;
inline constexpr int ExitGroup = 13253;
inline constexpr int ShowHideGroup = 13254;
inline constexpr int SystemInterfaceGroup = 13255;
inline constexpr int DocumentationsGroup = 13259;
inline constexpr int AboutGroup = 13261;
inline constexpr int ApplicationImage = 5001;
// The application button's menu has no identifier of its own; lookups name it by this.
inline constexpr int ApplicationMenu = 0;

} // namespace marvane::shellid
