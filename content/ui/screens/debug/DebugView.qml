import QtQuick
import Lumex
import Lumex.Widgets

// The debug screen: the three tabs at the top with the close button, the tab's rows or cards under them, and on the
// right the fake-income switch, the hard-reset and unlock-all buttons and the start-up timing log. It fills the
// window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "DebugView"
        fields: ({ closeBtn: close, tabButtons: [tabCurrencies, tabTrains, tabGeneral], fakeIncomeSwitch: fakeIncome,
                   currenciesContainer: currencies, currencyTab: currencyTab, trainContainer: trains,
                   trainsTab: trainsTab, hardResetBtn: hardReset, unlockAllBtn: unlockAll, xpContainer: experience,
                   generalTab: generalTab, performanceLog: performance })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }

    Row {
        id: tabs
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Heading {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
            text: "Debug"
        }
        Item { width: Theme.spacing; height: 1 }
        DebugTabButton { id: tabCurrencies; objectName: "tabCurrencies"; text: "Currencies" }
        DebugTabButton { id: tabTrains; objectName: "tabTrains"; text: "Trains" }
        DebugTabButton { id: tabGeneral; objectName: "tabGeneral"; text: "General" }
    }
    IconButton {
        id: close
        objectName: "closeBtn"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        Script { type: "UIButton" }
    }

    // What the tab on show holds.
    Item {
        id: tabArea
        x: Theme.spacing
        y: tabs.y + tabs.height + Theme.spacing
        width: side.x - x - Theme.spacing
        height: parent.height - y - Theme.spacing

        ScrollView {
            id: currencyTab
            objectName: "currencyTab"
            anchors.fill: parent
            contentWidth: width
            contentHeight: currencies.height
            flickableDirection: Flickable.VerticalFlick
            Column {
                id: currencies
                objectName: "currenciesContainer"
                readonly property string kind: "Group"
                width: currencyTab.width
                spacing: Theme.gap
            }
        }
        ScrollView {
            id: trainsTab
            objectName: "trainsTab"
            anchors.fill: parent
            contentWidth: width
            contentHeight: trains.height
            flickableDirection: Flickable.VerticalFlick
            Flow {
                id: trains
                objectName: "trainContainer"
                readonly property string kind: "Group"
                width: trainsTab.width
                spacing: Theme.spacing
            }
        }
        ScrollView {
            id: generalTab
            objectName: "generalTab"
            anchors.fill: parent
            contentWidth: width
            contentHeight: generalColumn.height
            flickableDirection: Flickable.VerticalFlick
            Column {
                id: generalColumn
                spacing: Theme.gap
                Label {
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    text: "Experience"
                }
                Flow {
                    id: experience
                    objectName: "xpContainer"
                    readonly property string kind: "Group"
                    width: generalTab.width
                    spacing: Theme.gap
                }
            }
        }
    }

    // The switch, the two buttons of the whole game, the way into the tester overlay and the timing log.
    Card {
        id: side
        x: parent.width - width - Theme.spacing
        y: tabArea.y
        width: Math.min(520, Math.max(400, parent.width * 0.28))
        height: tabArea.height
        Column {
            id: sideColumn
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.gap
            Row {
                spacing: Theme.gap
                height: Theme.controlHeight
                Toggle { id: fakeIncome; objectName: "fakeIncomeSwitch"; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.NoWrap
                    text: "Fake income"
                }
            }
            GameButton { id: hardReset; objectName: "hardResetBtn"; width: parent.width; colour: Theme.stop; text: "Hard reset" }
            GameButton { id: unlockAll; objectName: "unlockAllBtn"; width: parent.width; colour: Theme.premium; text: "Unlock all" }
            GameButton {
                objectName: "openTesterGuiBtn"
                width: parent.width
                Script { type: "OpenTesterGUIButton" }
            }
            Label {
                wrapMode: Text.NoWrap
                text: "Start-up timing"
            }
        }
        ScrollView {
            id: logScroll
            x: Theme.spacing
            y: sideColumn.y + sideColumn.height + Theme.gap
            width: parent.width - 2 * Theme.spacing
            height: parent.height - y - Theme.spacing - Theme.lipHeight
            contentWidth: width
            contentHeight: performance.height
            flickableDirection: Flickable.VerticalFlick
            clip: true
            Label {
                id: performance
                objectName: "performanceLog"
                width: logScroll.width
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.Wrap
            }
        }
    }
}
