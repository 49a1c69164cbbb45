import QtQuick
import Lumex
import Lumex.Widgets

// The shop: its title, the counters and the close at the top, the row of tabs below, and the shown tab's items in a
// row that scrolls sideways. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "ShopView"
        fields: ({ closeScreenBtn: close, currencyWidgetController: currencies, titleTxt: title,
                   tabButtons: [offers, gacha, gold, gems, dispatchers, pass, wheel], itemsScroll: scroll,
                   itemsContainer: items, emptyText: empty })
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
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_Shop"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading { id: title; anchors.verticalCenter: parent.verticalCenter; color: Theme.onColour; wrapMode: Text.NoWrap }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "ShopCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "ShopClose"; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIButton" } }
    }

    Flickable {
        id: tabRow
        x: Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.gap + 12
        width: parent.width - 2 * Theme.spacing
        height: Theme.controlHeight
        contentWidth: tabs.width
        clip: false
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        // The tabs share the row's width where their names would run past its edge.
        Row {
            id: tabs
            readonly property int shown: {
                let count = 0
                for (let index = 0; index < children.length; ++index) {
                    if (children[index].visible) {
                        ++count
                    }
                }
                return Math.max(1, count)
            }
            readonly property real share: (tabRow.width - (shown - 1) * spacing) / shown
            spacing: Theme.gap
            ShopTab { id: offers; key: "Offers"; share: tabs.share }
            ShopTab { id: gacha; key: "Gacha"; share: tabs.share }
            ShopTab { id: gold; key: "Gold"; share: tabs.share }
            ShopTab { id: gems; key: "Gems"; share: tabs.share }
            ShopTab { id: dispatchers; key: "Dispatchers"; share: tabs.share }
            ShopTab { id: pass; key: "BattlePass"; share: tabs.share }
            ShopTab { id: wheel; key: "FortuneWheel"; share: tabs.share }
        }
    }

    ScrollView {
        id: scroll
        x: 0
        y: tabRow.y + tabRow.height + Theme.spacing
        width: parent.width
        height: parent.height - y - Theme.spacing
        contentWidth: Math.max(width, items.width + 2 * Theme.spacing)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        // A row narrower than the window stands in its middle. One row of a grid, which places its cards down as
        // well as across: cards of different heights line up at their tops wherever the pool left them.
        Grid {
            id: items
            readonly property string kind: "Group"
            rows: 1
            verticalItemAlignment: Grid.AlignTop
            x: Math.max(Theme.spacing, (scroll.width - width) / 2)
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing
        }
    }
    Label {
        id: empty
        visible: false
        anchors.centerIn: scroll
        color: Theme.onColour
        font.pixelSize: Theme.largeTextSize
    }
}
