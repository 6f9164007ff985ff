SELECT korva.sysdate() AS "Data" FROM dual
