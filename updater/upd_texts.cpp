/*
 * Holds the dialog's texts as one constant table per language and looks them up by language and
 * text number. The tables carry no keys: a text is found by its position alone, which has to
 * follow the order of TUpdTextId. A new text therefore needs its identifier and an entry at the
 * same place in all seven tables. Nothing here is allocated or changed at run time, so lookups
 * need no lock from any thread.
 */
#include "updater/upd_texts.h"

namespace {

using Table = const char* const[k_updTextCount];

// Also the table for languages without one of their own. The array type fixes the size at 21: an
// entry too many does not compile, but one too few leaves a null pointer at the end, which UpdText
// would return. A forgotten comma does the same more quietly, since neighbouring literals join
// into one text and each later entry moves up a place. The long texts use that joining on purpose,
// so the space at a cut belongs inside the quotes.
constexpr Table k_english = {
    "Get It",
    "Not Now",
    "An update is available.\n\nYou can download and install a new version now.",
    "Check Online",
    "Could not connect to the update server.\n\nPlease check your Internet connection, or "
    "click the Check Online\nbutton below to manually check for an update in a web browser.",
    "Finish",
    "No update is available at this time.",
    "Connecting to server. Retry #%i...",
    "Cancel",
    "Connecting to server...",
    "Error",
    "Downloading file\u2026",
    "Check for Updates",
    "Check for update automatically",
    "No update server is configured.",
    "The update was saved as:\n%1",
    "%1 of %2 bytes",
    "The download was stopped: the server sent less than %1 bytes a second for %2 seconds. Nothing "
    "was kept.",
    "The download was refused: the file is larger than %1 bytes.",
    "The download failed: the file the server sent is not of the size it announced. Nothing was "
    "kept.",
    "The download failed. Nothing was kept.",
};

constexpr Table k_german = {
    "Laden",
    "Nicht jetzt",
    "Ein Update ist verf\u00fcgbar.\n\nSie k\u00f6nnen jetzt eine neue Version herunterladen "
    "und installieren.",
    "Online pr\u00fcfen",
    "Keine Verbindung zum Update-Server.\n\nBitte pr\u00fcfen Sie Ihre Internetverbindung, "
    "oder klicken Sie unten\nauf Online pr\u00fcfen, um im Webbrowser selbst nach einem Update "
    "zu suchen.",
    "Fertig",
    "Zurzeit ist kein Update verf\u00fcgbar.",
    "Verbindung zum Server. Versuch Nr. %i...",
    "Abbrechen",
    "Verbindung zum Server...",
    "Fehler",
    "Datei wird heruntergeladen\u2026",
    "Nach Updates suchen",
    "Automatisch nach Updates suchen",
    "Es ist kein Update-Server eingerichtet.",
    "Das Update wurde gespeichert unter:\n%1",
    "%1 von %2 Bytes",
    "Der Download wurde abgebrochen: Der Server sandte %2 Sekunden lang weniger als %1 Bytes pro "
    "Sekunde. Es wurde nichts behalten.",
    "Der Download wurde abgelehnt: Die Datei ist gr\u00f6\u00dfer als %1 Bytes.",
    "Der Download ist fehlgeschlagen: Die gesendete Datei hat nicht die angek\u00fcndigte "
    "Gr\u00f6\u00dfe. Es wurde nichts behalten.",
    "Der Download ist fehlgeschlagen. Es wurde nichts behalten.",
};

// The fourth text, the button's label, is quoted word for word inside the fifth, the connection
// error. Change the two together, here and in the other tables, or the message sends the user to a
// button that does not exist.
constexpr Table k_spanish = {
    "Obtener",
    "Ahora no",
    "Hay una actualizaci\u00f3n disponible.\n\nPuede descargar e instalar una nueva versi\u00f3n "
    "ahora.",
    "Buscar en l\u00ednea",
    "No se pudo conectar con el servidor de actualizaciones.\n\nCompruebe su conexi\u00f3n a "
    "Internet o haga clic en Buscar en l\u00ednea\npara buscar una actualizaci\u00f3n en un "
    "navegador web.",
    "Terminar",
    "No hay ninguna actualizaci\u00f3n disponible en este momento.",
    "Conectando con el servidor. Reintento n.\u00ba %i...",
    "Cancelar",
    "Conectando con el servidor...",
    "Error",
    "Descargando archivo\u2026",
    "Buscar actualizaciones",
    "Buscar actualizaciones autom\u00e1ticamente",
    "No hay ning\u00fan servidor de actualizaciones configurado.",
    "La actualizaci\u00f3n se guard\u00f3 en:\n%1",
    "%1 de %2 bytes",
    "La descarga se detuvo: el servidor envi\u00f3 menos de %1 bytes por segundo durante %2 "
    "segundos. No se guard\u00f3 nada.",
    "La descarga se rechaz\u00f3: el archivo ocupa m\u00e1s de %1 bytes.",
    "La descarga fall\u00f3: el archivo enviado no tiene el tama\u00f1o anunciado. No se "
    "guard\u00f3 nada.",
    "La descarga fall\u00f3. No se guard\u00f3 nada.",
};

// The space before a colon is French spacing and belongs to the text. Apostrophes need no escape
// inside double quotes.
constexpr Table k_french = {
    "Obtenir",
    "Pas maintenant",
    "Une mise \u00e0 jour est disponible.\n\nVous pouvez t\u00e9l\u00e9charger et installer une "
    "nouvelle version maintenant.",
    "V\u00e9rifier en ligne",
    "Impossible de se connecter au serveur de mises \u00e0 jour.\n\nV\u00e9rifiez votre "
    "connexion Internet, ou cliquez sur V\u00e9rifier en ligne\npour rechercher une mise \u00e0 "
    "jour dans un navigateur web.",
    "Terminer",
    "Aucune mise \u00e0 jour n'est disponible pour le moment.",
    "Connexion au serveur. Nouvel essai n\u00b0 %i...",
    "Annuler",
    "Connexion au serveur...",
    "Erreur",
    "T\u00e9l\u00e9chargement du fichier\u2026",
    "Rechercher des mises \u00e0 jour",
    "Rechercher automatiquement les mises \u00e0 jour",
    "Aucun serveur de mises \u00e0 jour n'est configur\u00e9.",
    "La mise \u00e0 jour a \u00e9t\u00e9 enregistr\u00e9e sous :\n%1",
    "%1 sur %2 octets",
    "Le t\u00e9l\u00e9chargement a \u00e9t\u00e9 arr\u00eat\u00e9 : le serveur a envoy\u00e9 moins "
    "de %1 octets par seconde pendant %2 secondes. Rien n'a \u00e9t\u00e9 conserv\u00e9.",
    "Le t\u00e9l\u00e9chargement a \u00e9t\u00e9 refus\u00e9 : le fichier d\u00e9passe %1 octets.",
    "Le t\u00e9l\u00e9chargement a \u00e9chou\u00e9 : le fichier envoy\u00e9 n'a pas la taille "
    "annonc\u00e9e. Rien n'a \u00e9t\u00e9 conserv\u00e9.",
    "Le t\u00e9l\u00e9chargement a \u00e9chou\u00e9. Rien n'a \u00e9t\u00e9 conserv\u00e9.",
};

// The slow-download text keeps the English order here, %1 for the bytes and then %2 for the
// seconds. The \n inside the connection error is a fixed line break, placed right after the
// button's label.
constexpr Table k_italian = {
    "Scarica",
    "Non ora",
    "\u00c8 disponibile un aggiornamento.\n\n\u00c8 possibile scaricare e installare ora una "
    "nuova versione.",
    "Verifica online",
    "Impossibile connettersi al server degli aggiornamenti.\n\nControllare la connessione a "
    "Internet, oppure fare clic su Verifica online\nper cercare un aggiornamento in un browser "
    "web.",
    "Fine",
    "Al momento non \u00e8 disponibile alcun aggiornamento.",
    "Connessione al server. Tentativo n. %i...",
    "Annulla",
    "Connessione al server...",
    "Errore",
    "Download del file\u2026",
    "Verifica aggiornamenti",
    "Verifica automaticamente gli aggiornamenti",
    "Nessun server di aggiornamento configurato.",
    "L'aggiornamento \u00e8 stato salvato in:\n%1",
    "%1 di %2 byte",
    "Il download \u00e8 stato interrotto: il server ha inviato meno di %1 byte al secondo per %2 "
    "secondi. Non \u00e8 stato tenuto nulla.",
    "Il download \u00e8 stato rifiutato: il file supera %1 byte.",
    "Il download non \u00e8 riuscito: il file inviato non ha la dimensione annunciata. Non \u00e8 "
    "stato tenuto nulla.",
    "Il download non \u00e8 riuscito. Non \u00e8 stato tenuto nulla.",
};

// Like the German table, this one puts %2 before %1 in the slow-download text. The retry text
// needs its %i unchanged, since that is where the retry number goes.
constexpr Table k_dutch = {
    "Ophalen",
    "Niet nu",
    "Er is een update beschikbaar.\n\nU kunt nu een nieuwe versie downloaden en installeren.",
    "Online controleren",
    "Kan geen verbinding maken met de updateserver.\n\nControleer uw internetverbinding, of "
    "klik hieronder op Online controleren\nom in een webbrowser zelf naar een update te zoeken.",
    "Voltooien",
    "Er is op dit moment geen update beschikbaar.",
    "Verbinding met server. Poging %i...",
    "Annuleren",
    "Verbinding met server...",
    "Fout",
    "Bestand downloaden\u2026",
    "Controleren op updates",
    "Automatisch controleren op updates",
    "Er is geen updateserver ingesteld.",
    "De update is opgeslagen als:\n%1",
    "%1 van %2 bytes",
    "De download is gestopt: de server stuurde %2 seconden lang minder dan %1 bytes per seconde. "
    "Er is niets bewaard.",
    "De download is geweigerd: het bestand is groter dan %1 bytes.",
    "De download is mislukt: het verzonden bestand heeft niet de aangekondigde grootte. Er is "
    "niets bewaard.",
    "De download is mislukt. Er is niets bewaard.",
};

constexpr Table k_chinese = {
    "\u83b7\u53d6",
    "\u4ee5\u540e\u518d\u8bf4",
    "\u6709\u53ef\u7528\u7684\u66f4\u65b0\u3002\n\n\u60a8\u73b0\u5728\u53ef\u4ee5\u4e0b\u8f7d"
    "\u5e76\u5b89\u88c5\u65b0\u7248\u672c\u3002",
    "\u5728\u7ebf\u68c0\u67e5",
    "\u65e0\u6cd5\u8fde\u63a5\u5230\u66f4\u65b0\u670d\u52a1\u5668\u3002\n\n\u8bf7\u68c0\u67e5"
    "\u60a8\u7684\u4e92\u8054\u7f51\u8fde\u63a5\uff0c\u6216\u5355\u51fb\u4e0b\u9762\u7684"
    "\u201c\u5728\u7ebf\u68c0\u67e5\u201d\n\u6309\u94ae\u5728\u7f51\u9875\u6d4f\u89c8\u5668"
    "\u4e2d\u624b\u52a8\u68c0\u67e5\u66f4\u65b0\u3002",
    "\u5b8c\u6210",
    "\u76ee\u524d\u6ca1\u6709\u53ef\u7528\u7684\u66f4\u65b0\u3002",
    "\u6b63\u5728\u8fde\u63a5\u670d\u52a1\u5668\u3002\u7b2c %i \u6b21\u91cd\u8bd5...",
    "\u53d6\u6d88",
    "\u6b63\u5728\u8fde\u63a5\u670d\u52a1\u5668...",
    "\u9519\u8bef",
    "\u6b63\u5728\u4e0b\u8f7d\u6587\u4ef6\u2026",
    "\u68c0\u67e5\u66f4\u65b0",
    "\u81ea\u52a8\u68c0\u67e5\u66f4\u65b0",
    "\u672a\u914d\u7f6e\u66f4\u65b0\u670d\u52a1\u5668\u3002",
    "\u66f4\u65b0\u5df2\u4fdd\u5b58\u5230\uff1a\n%1",
    "%1 / %2 \u5b57\u8282",
    "\u4e0b\u8f7d\u5df2\u505c\u6b62\uff1a\u670d\u52a1\u5668\u5728 %2 "
    "\u79d2\u5185\u6bcf\u79d2\u53d1\u9001\u4e0d\u8db3 %1 "
    "\u5b57\u8282\u3002\u672a\u4fdd\u7559\u4efb\u4f55\u5185\u5bb9\u3002",
    "\u4e0b\u8f7d\u88ab\u62d2\u7edd\uff1a\u6587\u4ef6\u5927\u4e8e %1 \u5b57\u8282\u3002",
    "\u4e0b\u8f7d\u5931\u8d25\uff1a\u670d\u52a1\u5668\u53d1\u9001\u7684\u6587\u4ef6\u5927\u5c0f"
    "\u4e0e\u58f0\u660e\u7684\u4e0d\u7b26\u3002\u672a\u4fdd\u7559\u4efb\u4f55\u5185\u5bb9\u3002",
    "\u4e0b\u8f7d\u5931\u8d25\u3002\u672a\u4fdd\u7559\u4efb\u4f55\u5185\u5bb9\u3002",
};

}  // namespace

// The result points into constant data: it stays valid for the whole run and must not be freed.
// Marks such as %1 come back unfilled, for the caller to replace.
const char* UpdText(uint32_t languageId, int index) {
    // Text numbers start at 1, so 0 and 22 both give the empty text. One test serves all languages
    // because the tables share one length; without it, 0 would read the place before the table.
    if (index < 1 || index > k_updTextCount) return "";
    // Set before the switch, so an unknown language, or the 0 a fresh TUpdRequestState holds,
    // still has a table to read.
    const char* const* table = k_english;
    // The whole identifier is compared, not just its primary language: 1031 is German as used in
    // Germany, while 3079, German as used in Austria, gets English.
    switch (languageId) {
        case 1031:
            table = k_german;
            break;
        case 1034:
            table = k_spanish;
            break;
        case 1036:
            table = k_french;
            break;
        case 1040:
            table = k_italian;
            break;
        case 1043:
            table = k_dutch;
            break;
        case 2052:
            table = k_chinese;
            break;
        default:
            break;
    }
    // Shifts the number to a position counted from 0: k_updTextTooSlow is 18 and reads entry 17.
    return table[index - 1];
}
