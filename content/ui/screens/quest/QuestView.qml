import QtQuick
import Lumex
import Lumex.Widgets

// The quest screen: the shown tab's title with the time it has left, the counters and the close at the top, the row
// of tabs below, and the shown tab's cards. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "QuestView"
        fields: ({ closeScreenBtn: close, currencyWidgetController: currencies, questButtonTabGroup: tabRow,
                   achievementTabView: achievements, personalQuestTabView: personal, dailyLoginTabView: login,
                   titleTxt: title, personalCollectionInfoPanel: personalPanel, dailyLoginInfoPanel: loginPanel })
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
        id: titleRow
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_Trophy"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading { id: title; anchors.verticalCenter: parent.verticalCenter; color: Theme.onColour; wrapMode: Text.NoWrap }
        Item { width: Theme.gap; height: 1 }
        Row {
            id: personalPanel
            visible: false
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Script { type: "PersonalCollectionInfoPanel"; fields: ({ timeTxt: personalTime }) }
            Icon { key: "Icon_Clock"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
            Label { id: personalTime; anchors.verticalCenter: parent.verticalCenter; color: Theme.onColour; wrapMode: Text.NoWrap }
        }
        Row {
            id: loginPanel
            visible: false
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Script { type: "DailyLoginInfoPanel"; fields: ({ timeTxt: loginTime }) }
            Icon { key: "Icon_Calendar"; width: 40; height: 40; visible: loginTime.text !== ""; anchors.verticalCenter: parent.verticalCenter }
            Label { id: loginTime; anchors.verticalCenter: parent.verticalCenter; color: Theme.onColour; wrapMode: Text.NoWrap }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "QuestCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "QuestClose"; anchors.verticalCenter: parent.verticalCenter;
            Script { type: "OnboardingButtonLift" }
            Script { type: "UIButton"; fields: ({ activationListener: close }) }
        }
    }

    Item {
        id: tabRow
        x: Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.gap
        width: parent.width - 2 * Theme.spacing
        height: Theme.controlHeight + 12
        Script { type: "QuestButtonTabGroup"; fields: ({ questButtonsContainer: buttons }) }
        // The rows that take pooled pieces have their pieces' height: a piece taken from the pool is centred on its
        // row, so a row left empty, and so of no height, would set it half a piece too high.
        Row {
            id: buttons
            readonly property string kind: "Group"
            y: 12
            height: Theme.controlHeight
            spacing: Theme.gap
        }
    }

    Item {
        id: content
        x: Theme.spacing
        y: tabRow.y + tabRow.height + Theme.spacing
        width: parent.width - 2 * Theme.spacing
        height: parent.height - y

        // As many columns of cards as the width holds, and no more than there are cards, centred: a short first row
        // stands in the middle rather than at the left.
        readonly property int columns: Math.max(1, Math.floor((width + Theme.spacing) / (560 + Theme.spacing)))
        function cardsWidth(count) {
            const used = Math.max(1, Math.min(columns, count));
            return used * 560 + (used - 1) * Theme.spacing;
        }

        ScrollView {
            id: personal
            visible: false
            anchors.fill: parent
            contentWidth: width
            contentHeight: personalCards.height + Theme.spacing
            flickableDirection: Flickable.VerticalFlick
            Script { type: "PersonalQuestTabView"; fields: ({ container: personalCards }) }
            Flow {
                id: personalCards
                readonly property string kind: "Group"
                width: content.cardsWidth(visibleChildren.length)
                x: (content.width - width) / 2
                spacing: Theme.spacing
            }
        }
        ScrollView {
            id: achievements
            visible: false
            anchors.fill: parent
            contentWidth: width
            contentHeight: achievementCards.height + Theme.spacing
            flickableDirection: Flickable.VerticalFlick
            Script { type: "AchievementTabView"; fields: ({ achievementsContainer: achievementCards, pressWatch: achievementsPress }) }
            // The cards take their new order once the pointer has left them, and glide there without taking a press.
            Flow {
                id: achievementCards
                readonly property string kind: "Group"
                width: content.cardsWidth(visibleChildren.length)
                x: (content.width - width) / 2
                spacing: Theme.spacing
                move: Transition {
                    id: reordering
                    // A card that rises to an earlier place passes in front of those it overtakes.
                    SequentialAnimation {
                        PropertyAction {
                            property: "z"
                            value: {
                                const to = reordering.ViewTransition.destination
                                const item = reordering.ViewTransition.item
                                return to.y < item.y || (to.y === item.y && to.x < item.x) ? 1 : 0
                            }
                        }
                        NumberAnimation { properties: "x,y"; duration: Theme.motion; easing.type: Easing.OutCubic }
                        PropertyAction { property: "z"; value: 0 }
                    }
                }
            }
        }
        PressWatch { id: achievementsPress; anchors.fill: achievements; visible: achievements.visible }
        MouseArea { anchors.fill: achievements; visible: achievements.visible && reordering.running }
        Item {
            id: login
            visible: false
            anchors.fill: parent
            Script { type: "DailyLoginTabView"; fields: ({ container: days, lastDailyContainer: lastDay }) }
            // The week's days in rows of three beside the last day's tall card, two rows as high as it, the whole
            // track in the middle of the tab.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(0, (parent.height - height - Theme.spacing) / 2)
                spacing: Theme.spacing
                Flow {
                    id: days
                    readonly property string kind: "Group"
                    // Whole cards of 220 only.
                    readonly property int columns: Math.max(1, Math.min(3, Math.floor((content.width - 360 - Theme.spacing + Theme.spacing) / (220 + Theme.spacing))))
                    width: columns * 220 + (columns - 1) * Theme.spacing
                    spacing: Theme.spacing
                }
                Row {
                    id: lastDay
                    readonly property string kind: "Group"
                    // The last day's card.
                    height: 624
                }
            }
        }
    }
}
